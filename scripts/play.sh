#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game
# (for example --headless --bot --dives 5).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tidecatch
exec build/release/tidecatch "$@"
