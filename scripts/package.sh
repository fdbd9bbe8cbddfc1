#!/usr/bin/env bash
# Builds the Debian package of the game in build/<preset>/package/ (default preset: the same
# build the tests use, so nothing is compiled twice), then checks it (scripts/check_package.sh)
# unless --no-check is given. Installs what it needs with apt-get on a fresh Debian machine.
#   scripts/package.sh [--no-check] [preset]
# Then: sudo apt install ./build/default/package/tidecatch_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
check=1
if [ "${1:-}" = --no-check ]; then
    check=0
    shift
fi
preset="${1:-default}"
build="build/$preset"

scripts/setup.sh packaging
cmake --preset "$preset" >/dev/null
# Only what the package holds; cpack itself builds nothing (see cmake/packaging.cmake).
cmake --build --preset "$preset" -j4 --target tidecatch tidecatch_package_files
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/tidecatch_*.deb)
echo "package: $deb"
if [ "$check" = 1 ]; then
    scripts/check_package.sh "$deb"
fi
