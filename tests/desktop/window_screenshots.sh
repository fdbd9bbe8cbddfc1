#!/usr/bin/env bash
# The game in a real window (run under Xvfb by CTest): the bot plays one dive of the shipped
# game and pictures are taken on the ship, under water and after the sale; and a room of every
# shape is taken early and late in its camera glide. Every picture must show something and no
# two may be alike, and a second run of the same frames must draw the very same picture.
#
#   window_screenshots.sh TIDECATCH PNG_CHECK SHIPPED_CONTENT FIXTURE_CONTENT OUT_DIR
set -euo pipefail
tidecatch=$1 check=$2 shipped=$3 fixture=$4 out=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of the run may land in the real home folder (Mesa finds that folder by itself for its
# shader cache, whatever $HOME says, so the cache is turned off).
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export XDG_CACHE_HOME=$work/cache MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
mkdir -p "$out" "$HOME"

shot() {  # name content frames
    "$tidecatch" --content "$2" --data-dir "$work/$1" --seed 1 --frames "$3" \
        --screenshot "$out/$1.png"
    test -s "$out/$1.png" || { echo "no screenshot $out/$1.png"; exit 1; }
}
"$tidecatch" --content "$shipped" --data-dir "$work/dive" --seed 1 --bot --dives 1 \
    --screenshot "$out/dive.png" | tee "$work/dive.txt"
for moment in ship underwater sold; do
    test -s "$out/dive-$moment.png" || { echo "no screenshot $out/dive-$moment.png"; exit 1; }
done
# Closing the window reported quit: the save holds the time of leaving and the dive's sale.
grep -q 'gameTime&' "$work/dive/prefs.json" || { echo "no time of leaving saved"; exit 1; }
balance=$(sed -n 's/^dive 1 .*balance \([0-9.]*\),.*/\1/p' "$work/dive.txt")
test -n "$balance" || { echo "the bot printed no line for its dive"; exit 1; }
saved=$(awk -v b="$balance" 'BEGIN { printf "%g", b }')
grep -Eq "money&${saved}([^0-9.]|$)" "$work/dive/prefs.json" ||
    { echo "the save does not hold the balance after the sale ($saved)"; exit 1; }
shot room_early "$fixture" 5
shot room_late "$fixture" 150
# The same run draws the same picture: every swaying shape keeps its phase from run to run.
shot room_late_again "$fixture" 150
cmp -s "$out/room_late.png" "$out/room_late_again.png" ||
    { echo "two runs of the same frames drew different pictures"; exit 1; }
"$check" "$out/dive-ship.png" "$out/dive-underwater.png" "$out/dive-sold.png" \
    "$out/room_early.png" "$out/room_late.png"
