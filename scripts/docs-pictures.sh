#!/usr/bin/env bash
# Refreshes the README's pictures in docs/ from the run command's screenshots. Runs
# scripts/run.sh first unless --keep is given (then the screenshots already in out/screenshots
# are used). Each chosen screenshot is cut to the program's window (the end box to the box) and
# written as a PNG with an 8-bit palette when that looks the same as the full-colour picture, else
# in full colour.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--keep" ]; then bash scripts/run.sh; fi
shots=out/screenshots
window=$(cat "$shots/window-place.txt")

# newest SHOT-NAME: the latest screenshot of that name (the step number in front may change).
newest() {
  local found
  found=$(ls -t "$shots"/[0-9][0-9]-"$1".png 2>/dev/null | head -n 1 || true)
  if [ -z "$found" ]; then
    echo "docs-pictures: no screenshot named $1 in $shots" >&2
    exit 1
  fi
  echo "$found"
}

# picture SHOT-NAME DOCS-NAME [CROP]: cut to the window (or to CROP; "whole" keeps the whole
# screenshot) and store.
picture() {
  local from to full palette error crop="${3:-$window}"
  from=$(newest "$1")
  to="docs/$2.png"
  full=$(mktemp --suffix=.png)
  palette=$(mktemp --suffix=.png)
  if [ "$crop" = whole ]; then crop="100%x100%+0+0"; fi
  convert "$from" -crop "$crop" +repage -strip "$full"
  convert "$full" -dither FloydSteinberg -colors 256 -strip PNG8:"$palette"
  # The palette picture is kept when no pixel moved by more than a few steps on average.
  error=$( (compare -metric RMSE "$full" "$palette" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
  if awk -v e="$error" 'BEGIN { exit !(e < 0.02) }'; then
    install -m 644 "$palette" "$to"
  else
    convert "$full" -define png:compression-level=9 PNG24:"$to"
  fi
  rm -f "$full" "$palette"
  echo "docs-pictures: $to from $(basename "$from") ($(stat -c %s "$to") bytes, error $error)"
}

picture page-1-single page-single
picture page-2-batch page-batch
picture page-3-about page-about
picture batch-downloading batch-downloading
picture batch-paused batch-paused
picture row-menu row-menu
picture done-box message-box whole
picture second-start-handed-over second-start

# The main window at 100 % and at 150 % side by side, tops aligned, on the run's first page.
scaled_from=$(newest scaled-150)
scaled_place=$(cat "$shots/window-place-150.txt")
normal=$(mktemp --suffix=.png)
scaled=$(mktemp --suffix=.png)
convert "$(newest page-1-single)" -crop "$window" +repage "$normal"
convert "$scaled_from" -crop "$scaled_place" +repage "$scaled"
convert "$normal" -size 16x1 xc:white "$scaled" -background white -gravity north +append +repage \
  -strip -define png:compression-level=9 PNG24:docs/window-scales.png
rm -f "$normal" "$scaled"
echo "docs-pictures: docs/window-scales.png from $(basename "$scaled_from") ($(stat -c %s docs/window-scales.png) bytes)"
