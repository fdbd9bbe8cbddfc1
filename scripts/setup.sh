#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again: packages that
# are already installed are skipped, and nothing is fetched when all are present.
#   scripts/setup.sh            what the build and the tests need
#   scripts/setup.sh packaging  and what building and checking the Debian package needs
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libgl-dev libopengl-dev libgl1-mesa-dri libimgui-dev fonts-dejavu-core
    xvfb xauth python3
    clang-14 libclang-rt-14-dev
    libtweeny-dev libbullet-dev
    emscripten nodejs python3-fonttools
)

if [ "${1:-}" = packaging ]; then
    packages+=(dpkg-dev lintian appstream desktop-file-utils)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
else
    echo "setup: these packages are missing and this user is not root and has no sudo:" >&2
    echo "    ${missing[*]}" >&2
    echo "setup: install them as root (apt-get install ${missing[*]}) and run again." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
