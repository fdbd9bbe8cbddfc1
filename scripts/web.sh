#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (one static folder: the page, its manifest,
# icons and service worker, the game's wasm, js and data) and serves it on 127.0.0.1. Installs
# what it needs first (Debian's emscripten and fonttools through scripts/setup.sh; Dear ImGui's
# sources through apt-get source).
#
#   scripts/web.sh [--build-only] [PORT]      (PORT 8080 when left out)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
if [ "${1:-}" = "--build-only" ]; then
    serve=0
    shift
fi
port=${1:-8080}

scripts/setup.sh
scripts/web_build.sh build/web-work build/web "${JOBS:-4}"
if [ "$serve" = 1 ]; then
    exec scripts/web_serve.py build/web "$port"
fi
