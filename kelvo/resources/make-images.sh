#!/usr/bin/env bash
# Draws the module's icons and the query frame's background picture into files/.
# A developer's tool (needs ImageMagick); the build only uses the files it made.
set -euo pipefail
cd "$(dirname "$0")/files"
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert

icon() {  # name, then drawing arguments on a 64x64 transparent canvas
  local name=$1; shift
  "$IM" -size 64x64 xc:none "$@" -define icon:auto-resize=32,16 "$name"
}

# select: a blue arrow pointing at a list row.
icon select.ico \
  -fill '#f4f4f4' -stroke '#5a6470' -strokewidth 3 -draw 'rectangle 6,8 58,56' \
  -stroke '#9aa3ad' -strokewidth 3 -draw 'line 26,20 52,20' -draw 'line 26,44 52,44' \
  -fill '#ffd34d' -stroke '#c99400' -strokewidth 2 -draw 'rectangle 24,27 54,37' \
  -fill '#1f6fd1' -stroke '#0d3f80' -strokewidth 2 -draw 'polygon 4,24 16,32 4,40'

# Exits: an open door with an arrow going out.
icon Exits.ico \
  -fill '#8a5a2b' -stroke '#4d3015' -strokewidth 3 -draw 'rectangle 10,6 38,58' \
  -fill '#2b2b2b' -stroke none -draw 'circle 32,33 34,33' \
  -stroke '#d12a1f' -strokewidth 6 -draw 'line 34,32 56,32' \
  -fill '#d12a1f' -stroke none -draw 'polygon 50,22 62,32 50,42'

# Aceptar: a green tick.
icon Aceptar.ICO \
  -fill none -stroke '#1c8a2e' -strokewidth 10 -draw 'stroke-linejoin round stroke-linecap round polyline 10,34 26,50 54,14'

# cancelar: a red cross.
icon cancelar.ico \
  -fill none -stroke '#c62020' -strokewidth 10 -draw 'line 14,14 50,50' -draw 'line 50,14 14,50'

# fondo.jpg: the query frame's background, a steel-blue gradient with a gear and a wrench.
wrench=$(mktemp --suffix=.png)
trap 'rm -f "$wrench"' EXIT
"$IM" -size 620x386 xc:none \
  -fill none -stroke '#44607f' -strokewidth 12 -draw 'circle 260,160 292,160' \
  -strokewidth 16 -draw 'line 120,300 244,176' \
  \( -size 620x386 xc:none -fill black -draw 'polygon 260,160 275,98 322,144' \) \
  -compose DstOut -composite "$wrench"
"$IM" -size 620x386 gradient:'#dfe8f1'-'#7d97b3' \
  -fill none -stroke '#5e7895' -strokewidth 18 -draw 'circle 430,190 430,110' \
  -fill '#5e7895' -stroke none \
  -draw 'rectangle 418,72 442,104' -draw 'rectangle 418,276 442,308' \
  -draw 'rectangle 312,178 344,202' -draw 'rectangle 516,178 548,202' \
  -draw 'polygon 343,100 366,123 349,140 326,117' -draw 'polygon 517,100 534,117 511,140 494,123' \
  -draw 'polygon 343,280 326,263 349,240 366,257' -draw 'polygon 517,280 494,257 511,240 534,263' \
  -fill '#dfe8f1' -draw 'circle 430,190 430,160' \
  "$wrench" -compose Over -composite \
  -quality 88 fondo.jpg
