#!/usr/bin/env bash
# The game in a real window (run under Xvfb by CTest): the shipped start screen and a room of
# every shape, early and late in its camera glide, each taken with --screenshot. Every picture
# must show something and no two may be alike.
#
#   window_screenshots.sh TIDECATCH PNG_CHECK SHIPPED_CONTENT FIXTURE_CONTENT OUT_DIR
set -euo pipefail
tidecatch=$1 check=$2 shipped=$3 fixture=$4 out=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of the run may land in the real home folder.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export SDL_AUDIODRIVER=dummy
mkdir -p "$out" "$HOME"

shot() {  # name content frames
    "$tidecatch" --content "$2" --data-dir "$work/$1" --seed 1 --frames "$3" \
        --screenshot "$out/$1.png"
    test -s "$out/$1.png" || { echo "no screenshot $out/$1.png"; exit 1; }
}
shot start "$shipped" 30
shot room_early "$fixture" 5
shot room_late "$fixture" 150
"$check" "$out/start.png" "$out/room_early.png" "$out/room_late.png"
