#!/usr/bin/env bash
# Checks a built tidecatch .deb as Debian and a desktop would read it, then runs the game from
# the package's files alone:
#   - lintian: no tag, info tags included, but those packaging/lintian-overrides explains;
#   - appstreamcli validate (no network, pedantic, strict) and desktop-file-validate on the installed files;
#   - dpkg -x into a scratch root, outside the source tree, with a HOME of its own; the
#     unpacked program prints its version and plays a headless bot dive, finding its content
#     by its own rule (<root>/usr/games/tidecatch -> <root>/usr/share/games/tidecatch).
#   scripts/check_package.sh build/default/package/tidecatch_<version>_<arch>.deb
set -euo pipefail
deb="$(realpath "$1")"
here="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tidecatch-package-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check_package: $*" >&2
    exit 1
}

# lintian: nothing at all, info tags included, but for the tags the package's own overrides
# file (packaging/lintian-overrides, installed with it) explains.
lintian --fail-on error,warning,info --display-info "$deb" ||
    fail "lintian found the problems above (fix them, or explain them in packaging/lintian-overrides)"
echo "lintian: clean"

root="$scratch/root"
dpkg -x "$deb" "$root"
appstreamcli validate --no-net --pedantic --strict "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "appstreamcli validate found problems"
desktop-file-validate "$root"/usr/share/applications/*.desktop ||
    fail "desktop-file-validate found problems"
echo "appstream and desktop entry: valid"

# The unpacked program, run from an empty folder away from the source tree, with every folder
# it writes to inside the scratch folder.
mkdir -p "$scratch/home" "$scratch/run"
cd "$scratch/run"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_STATE_HOME="$scratch/home/state"
version=$("$root/usr/games/tidecatch" --version)
echo "$version" | grep -qE '^tidecatch [0-9]+\.[0-9]+\.[0-9]+' || fail "--version printed: $version"
out=$("$root/usr/games/tidecatch" --headless --bot --dives 1 --seed 7) ||
    fail "the installed program's bot dive failed: $out"
echo "$out" | grep -q "^bot summary: dives 1," || fail "no bot summary from the installed program: $out"
echo "installed program: $version plays a bot dive from the unpacked package"
