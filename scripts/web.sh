#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (one static folder: the page, its manifest,
# icons and service worker, the game's wasm, js and data) and serves it on 127.0.0.1. Installs
# what it needs first (Debian's emscripten and fonttools, through scripts/setup.sh; Dear
# ImGui's sources through apt-get source into build/web-src/).
#
#   scripts/web.sh [--build-only] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=1
if [ "${1:-}" = "--build-only" ]; then
    serve=0
    shift
fi
port=${1:-8080}

scripts/setup.sh
imgui=$(scripts/fetch_imgui_source.sh build/web-src)
work=$root/build/web-build
out=$root/build/web
mkdir -p "$work" "$out"
scripts/subset_font.py content /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/ui.ttf"
cmake -DBINARY="$work" -DTARGETS=tidecatch_page -DJOBS="${JOBS:-4}" -DPAGE=ON \
    -DIMGUI="$imgui" -DFONT="$work/ui.ttf" -P cmake/web/build.cmake

cp src/web/page/index.html src/web/page/manifest.webmanifest "$out/"
cp "$work"/tidecatch_page.js "$work"/tidecatch_page.wasm "$work"/tidecatch_page.data "$out/"
scripts/web_icons.py "$out"
# The worker's cache is named after what it serves, so a new build replaces the old cache.
build=$(cat "$out"/index.html "$out"/tidecatch_page.* | sha256sum | cut -c1-16)
sed "s/@BUILD@/$build/" src/web/page/service_worker.js >"$out/service_worker.js"
size=$(cd "$out" && for f in *; do gzip -9c "$f" | wc -c; done | awk '{s += $1} END {print s}')
echo "web: built $out ($((size / 1024)) KB gzipped)"

if [ "$serve" = 1 ]; then
    exec scripts/web_serve.py "$out" "$port"
fi
