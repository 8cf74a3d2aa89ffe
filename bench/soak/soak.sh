#!/usr/bin/env bash
# Soaks the release demo on a virtual X server of its own: MINUTES (default
# 30) of random real input, one sample a minute, then the close request a
# window manager sends. Everything runs at the lowest priority.
#   bench/soak/soak.sh [MINUTES] [SEED]
# The table goes to build-soak/soak.tsv (with the demo's handle counts in
# soak.tsv.handles); the status is 0 when memory, descriptors, X resources
# and handles stayed flat after the warm-up and the demo left with 0.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
minutes=${1:-30}
seed=${2:-}
build="$here/build-soak"

missing=()
for package in libxres-dev libxdamage-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "soak: first install the Debian packages ${missing[*]} (apt-get install -y ${missing[*]})" >&2
  exit 1
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVEL_BUILD_TESTS=ON \
  -DSORVEL_BUILD_BENCHMARKS=ON >/dev/null
nice -n 19 cmake --build "$build" -j 2 --target demo_scene soak_driver

SORVEL_XVFB_SCREEN=1024x768x24 nice -n 19 "$here/tests/support/with_xvfb.sh" \
  "$build/bench/soak/soak_driver" "$build/demo_scene/demo_scene" "$build/demo_scene" "$minutes" "$build/soak.tsv" \
  ${seed:+"$seed"}
