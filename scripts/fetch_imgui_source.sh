#!/usr/bin/env bash
# Unpacks Dear ImGui's sources (Debian's source package "imgui", the version the desktop links)
# into DEST, for the browser build, which compiles them itself: Debian's libimgui-dev ships only
# the compiled library. apt-get works from a private list of source archives under DEST, so the
# system's apt configuration is left as it is.
#
#   scripts/fetch_imgui_source.sh DEST   (prints the source folder)
set -euo pipefail
dest=$(realpath -m "$1")
if found=$(ls -d "$dest"/imgui-*/ 2>/dev/null | head -n1) && test -f "$found/imgui.cpp"; then
    echo "${found%/}"
    exit 0
fi
command -v dpkg-source >/dev/null ||
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends dpkg-dev >&2
apt_dir=$dest/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
      -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
      -o Debug::NoLocking=1)
apt-get "${opts[@]}" update -qq >&2
version=$(dpkg-query -W -f='${source:Version}' libimgui-dev 2>/dev/null || true)
cd "$dest"
apt-get "${opts[@]}" source -qq "imgui${version:+=$version}" >&2
found=$(ls -d "$dest"/imgui-*/ | head -n1)
echo "${found%/}"
