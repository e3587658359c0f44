#!/bin/sh
# Renders brownhorn.svg at the icon theme's sizes above 32 px (16 and 32 px are drawn
# pixel by pixel by draw_icon.py). Needs rsvg-convert (librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" brownhorn.svg -o "brownhorn-$size.png"
done
