#!/usr/bin/env bash
# Builds and runs the whole test suite. With an argument, uses that CMake preset
# (default, asan, release); without one, the default preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/setup.sh
if [ "$preset" = default ]; then
    scripts/setup_web_tests.sh  # chromium and puppeteer-core for the page's tests
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
