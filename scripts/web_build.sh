#!/usr/bin/env bash
# Builds the browser bundle: Dear ImGui's sources fetched once, the font subset to the content's
# glyphs, the wasm programs (the page's, and the headless one for node), and the page's folder
# assembled (index.html, manifest, icons, service worker named after the build).
#
#   scripts/web_build.sh WORK_DIR SITE_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(realpath -m "$1") site=$(realpath -m "$2") jobs=${3:-4}
mkdir -p "$work" "$site"
imgui=$(scripts/fetch_imgui_source.sh "$work/src")
scripts/subset_font.py content /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/ui.ttf"
cmake -DBINARY="$work/build" "-DTARGETS=tidecatch_page;tidecatch_node" -DJOBS="$jobs" -DPAGE=ON \
    -DIMGUI="$imgui" -DFONT="$work/ui.ttf" -P cmake/web/build.cmake >"$work/build.log" ||
    { tail -n 40 "$work/build.log"; exit 1; }

cp src/web/page/index.html src/web/page/manifest.webmanifest "$site/"
cp "$work"/build/tidecatch_page.{js,wasm,data} "$site/"
scripts/web_icons.py "$site"
# The worker's cache is named after what it serves, so a new build replaces the old cache.
build=$(cat "$site"/index.html "$site"/tidecatch_page.* | sha256sum | cut -c1-16)
sed "s/@BUILD@/$build/" src/web/page/service_worker.js >"$site/service_worker.js"
size=$(cd "$site" && for f in *; do gzip -9c "$f" | wc -c; done | awk '{s += $1} END {print s}')
echo "web: built $site ($((size / 1024)) KB gzipped)"
