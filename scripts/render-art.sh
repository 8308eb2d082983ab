#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed PNGs of the artwork from their SVG sources. Run it
# after changing an SVG under resources/ (needs rsvg-convert, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" icons/tavirune.svg -o "icons/tavirune-$size.png"
done
rsvg-convert about/logo.svg -o about/logo.png
rsvg-convert about/picture.svg -o about/picture.png
# Twice the size, for screens at 200 %: the pictures hold text, which the
# program's own SVG renderer (wxWidgets' NanoSVG) does not draw.
rsvg-convert -z 2 about/logo.svg -o about/logo@2x.png
rsvg-convert -z 2 about/picture.svg -o about/picture@2x.png
