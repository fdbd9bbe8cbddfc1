#!/usr/bin/env bash
# The game installed under a prefix of its own (cmake --install) runs from there alone: run from
# an empty folder, it finds the content installed beside it by its own rule and plays a bot
# dive; and it does not fall back on the build tree's content when its own is missing.
#   installed_tree.sh <build folder> <scratch folder>
set -euo pipefail
build="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/run"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
program="$scratch/prefix/games/tidecatch"
cd "$scratch/run"
export XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state"

out=$("$program" --headless --bot --dives 1 --seed 7)
echo "$out" | grep -q "^bot summary: dives 1," || { echo "no bot dive: $out" >&2; exit 1; }

# Without its content the installed program names where it looked, and fails.
mv "$scratch/prefix/share/games/tidecatch" "$scratch/moved-content"
if err=$("$program" --headless --frames 5 2>&1); then
    echo "the installed program ran without its content: $err" >&2
    exit 1
fi
echo "$err" | grep -q "$scratch/prefix/share/games/tidecatch has no scenes/Startup.json" ||
    { echo "unexpected error without content: $err" >&2; exit 1; }
echo "installed tree OK"
