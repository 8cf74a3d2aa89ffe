#!/usr/bin/env bash
# Runs a command on XWayland under a headless Weston compositor of its own,
# with its own XDG_RUNTIME_DIR, so that tests can run in parallel and on
# machines without a display. The compositor manages the X windows itself;
# it has no seat, so nothing gives X windows the keyboard or a pointer.
# The command learns where it runs from SORVEL_DESKTOP.
set -euo pipefail

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
: >"$work/weston.log"
weston --backend=headless-backend.so --xwayland --no-config --idle-time=0 --socket=sorvel-weston \
  >"$work/weston.log" 2>&1 &
compositor=$!
cleanup() {
  kill "$compositor" 2>/dev/null || true
  wait "$compositor" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Weston picks a free X display and names it in its log; XWayland itself
# starts on the first connection to it.
display=
for _ in $(seq 1 2400); do
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
  if [ -n "$display" ] && xdpyinfo -display "$display" >/dev/null 2>&1; then break; fi
  display=
  if ! kill -0 "$compositor" 2>/dev/null; then
    echo "with_weston: weston did not start:" >&2
    cat "$work/weston.log" >&2
    exit 1
  fi
  sleep 0.025
done
if [ -z "$display" ]; then
  echo "with_weston: XWayland took no connection in 60 s:" >&2
  cat "$work/weston.log" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
export DISPLAY="$display" SORVEL_DESKTOP=xwayland
"$@"
