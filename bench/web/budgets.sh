#!/usr/bin/env bash
# The browser build's budgets (docs/PERFORMANCE.md): download size gzipped, first frame cold
# and the game's CPU per frame in headless Chromium, and the headless bot under node against the
# native program. Needs a built bundle (scripts/web.sh --build-only) and build/default.
#
#   bench/web/budgets.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
site=build/web work=build/web-bench
mkdir -p "$work"
echo "download, gzipped (-9), per file:"
total=0
for f in "$site"/*; do
    n=$(gzip -9c "$f" | wc -c)
    total=$((total + n))
    printf '  %-24s %7d bytes raw %7d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$n"
done
echo "  total: $((total / 1024)) KB"
node bench/web/page_budgets.js "$site" scripts/web_serve.py "$work"
args=(--headless --bot --dives 40 --seed 7 --start-time "06/01/2026 12:00:00")
export XDG_STATE_HOME=$PWD/$work/state
best() {  # the best of three wall times, in seconds
    local best=
    for _ in 1 2 3; do
        local start end
        rm -rf "$work/bot"
        start=$(date +%s.%N)
        "$@" --data-dir "$work/bot" >/dev/null
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
    done
    echo "$best"
}
native=$(best build/default/tidecatch "${args[@]}")
node=$(best node --no-experimental-fetch build/web-work/build/tidecatch_node.js "${args[@]}")
echo "bot, 40 dives: native ${native} s, node ${node} s ($(echo "$node $native" | awk '{printf "%.2f", $1 / $2}')x)"
