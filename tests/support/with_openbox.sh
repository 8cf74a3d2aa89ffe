#!/usr/bin/env bash
# Runs a command on the current X display with a real window manager
# (openbox) managing it, as on a desktop. Meant inside with_xvfb.sh:
#   with_xvfb.sh with_openbox.sh COMMAND...
# The command starts once the manager names itself on the root window
# (_NET_SUPPORTING_WM_CHECK); it learns where it runs from SORVEL_DESKTOP.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  echo "with_openbox: no DISPLAY to manage" >&2
  exit 1
fi
work=$(mktemp -d)
# Openbox's own defaults, whatever configuration this user has, and its
# log kept apart from other runs.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
cleanup() {
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The check window the root names, when it names itself too.
check_window() {
  xprop -display "$DISPLAY" "$@" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

for _ in $(seq 1 2400); do
  if id=$(check_window -root) && [ -n "$id" ] && [ "$(check_window -id "$id")" = "$id" ]; then break; fi
  if ! kill -0 "$manager" 2>/dev/null; then
    echo "with_openbox: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.025
done
if [ -z "${id:-}" ] || [ "$(check_window -id "$id")" != "$id" ]; then
  echo "with_openbox: openbox did not take the display in 60 s" >&2
  exit 1
fi
export SORVEL_DESKTOP=openbox
"$@"
