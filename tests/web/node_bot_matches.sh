#!/usr/bin/env bash
# The headless game built for the browser (run under node) plays the same bot run as the native
# program: the same dive lines, the same save bytes. Only the analytics differ (a random session
# id), so they are not compared.
#
#   node_bot_matches.sh NATIVE_PROGRAM NODE_PROGRAM.js WORK_DIR
set -euo pipefail
native=$1 wasm=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
# A fixed start time: the save holds the game's clock, which otherwise starts at the real time.
# Both read the content the native build links beside itself.
args=(--headless --bot --dives 6 --seed 7 --reset --start-time "06/01/2026 12:00:00"
      --content "$(dirname "$native")/content")
"$native" "${args[@]}" --data-dir "$work/native" >"$work/native.txt"
# node 20 fetches the wasm file with its own fetch unless told not to, which cannot read files.
node --no-experimental-fetch "$wasm" "${args[@]}" --data-dir "$work/node" >"$work/node.txt"
grep '^dive ' "$work/native.txt" >"$work/native-dives.txt" || true
grep '^dive ' "$work/node.txt" >"$work/node-dives.txt" || true
test -s "$work/native-dives.txt" || { echo "the native run printed no dive line"; exit 1; }
diff "$work/native-dives.txt" "$work/node-dives.txt" ||
    { echo "the dive lines differ (native <, node >)"; exit 1; }
for file in prefs.json prefs.json.bak; do
    cmp "$work/native/$file" "$work/node/$file" || { echo "$file differs"; exit 1; }
done
echo "node run matches the native run: $(wc -l <"$work/node-dives.txt") dives, same save"
