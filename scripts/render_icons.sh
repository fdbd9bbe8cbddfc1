#!/usr/bin/env bash
# Renders the icon's PNG sizes from the hand-drawn packaging/icons/tidecatch.svg. The PNGs are
# committed, so that a build needs no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" packaging/icons/tidecatch.svg \
        --output "packaging/icons/tidecatch-$size.png"
done
