#!/bin/sh
# Renders one art family through the game's own SVG loader and builds a contact sheet.
# Usage: tools/artgen/preview.sh <svg-preview binary> <out.png> <file.svg>...
set -e
bin=$1; out=$2; shift 2
tmp=$(mktemp -d)
"$bin" --dir "$tmp" "$@"
montage $(for f in "$@"; do d=$(basename "$(dirname "$f")"); b=$(basename "$f" .svg); echo "$tmp/${d}_$b.png"; done) \
  -background '#c8c8c8' -geometry +4+4 -label '%t' -pointsize 10 "$out"
rm -rf "$tmp"
