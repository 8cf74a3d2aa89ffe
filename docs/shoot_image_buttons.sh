#!/usr/bin/env bash
# The README's picture of the image-button example: runs it on the current
# display (a bare one: its window at the screen's corner), puts the pointer
# over the star, waits until the star shows its hover picture and the other
# two their normal ones, saves the window as PNG and ends the program with
# Escape. Every wait is for what it needs, up to a minute.
#   shoot_image_buttons.sh PROGRAM XSHOT OUT.png
set -euo pipefail
program=$1 xshot=$2 out=$3
pictures=$(dirname "$program")

# The colour (RRGGBB) of pixel (x, y), from the top left, of a 64 x 64
# 24-bit picture file: rows bottom-up after a 54-byte header.
picture_pixel() {
  local offset=$((54 + (63 - $3) * 192 + $2 * 3))
  od -A n -t x1 -j "$offset" -N 3 "$1" | awk '{ print $3 $2 $1 }'
}

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 1200); do
  id=$(xdotool search --name '^Sorvel image buttons$' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "shoot_image_buttons: the program ended early" >&2; exit 1; }
  sleep 0.05
done
[ -n "${id:-}" ] || { echo "shoot_image_buttons: no window" >&2; exit 1; }

# The buttons' corners on the screen: client (197, 378), (285, 378) and
# (373, 378), the client area at (3, 19) of the window. Each is looked at
# 12 pixels below the middle of its top edge, inside its shape.
"$xshot" --wait-for 232 409 "$(picture_pixel "$pictures/roundN.BMP" 32 12)" 60
"$xshot" --wait-for 320 409 "$(picture_pixel "$pictures/starN.BMP" 32 12)" 60
"$xshot" --wait-for 408 409 "$(picture_pixel "$pictures/ringN.BMP" 32 12)" 60
# Moved once the star is there: a pointer already in place moves nothing.
xdotool mousemove 320 409
"$xshot" --wait-for 320 409 "$(picture_pixel "$pictures/starH.BMP" 32 12)" 60
"$xshot" "$out" "$id"
xdotool key Escape
status=0
wait "$pid" || status=$?
trap - EXIT
exit "$status"
