#!/usr/bin/env bash
# The game in a real window (run under Xvfb by CTest) whose window another X client destroys:
# the game must end through its ordinary quit, exit 0 with no X error, and leave the save with
# the time of leaving in it.
#
#   window_taken_away.sh TIDECATCH X_DESTROY_WINDOW
set -euo pipefail
tidecatch=$1 destroy=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export XDG_CACHE_HOME=$work/cache MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"

"$tidecatch" --data-dir "$work/save" --seed 1 2>"$work/stderr.txt" &
game=$!
"$destroy" Tidecatch 60 || { kill "$game"; exit 1; }
rc=0
wait "$game" || rc=$?
cat "$work/stderr.txt"
test "$rc" -eq 0 || { echo "the game exited with $rc when its window was destroyed"; exit 1; }
if grep -q "X Error" "$work/stderr.txt"; then
    echo "the game reported an X error"
    exit 1
fi
grep -q 'gameTime&' "$work/save/prefs.json" || { echo "no time of leaving saved"; exit 1; }
