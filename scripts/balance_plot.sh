#!/usr/bin/env bash
# Draws the balance of the shipped content: the bot plays five new games (seeds 1 to 5) from
# the same start time until the last location, and the picture and its data land in
# docs/balance.svg and docs/balance.csv (the README shows the picture). Run it after changing
# a table, a price or a fish's coins. Builds the program first.
#   scripts/balance_plot.sh [--content DIR] [more options for tidecatch]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j4 --target tidecatch >/dev/null
build/default/tidecatch --headless --bot --report-balance --seeds 1,2,3,4,5 \
    --start-time "06/01/2026 12:00:00" --plot docs/balance.svg --csv docs/balance.csv "$@" |
    grep -E '^(seed|location|balance)'
