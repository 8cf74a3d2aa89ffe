#!/usr/bin/env bash
# One command for a fresh Debian 12 machine: installs what is missing, builds,
# then runs the demo or the whole test suite.
#
#   ./build.sh demo   the demo on this display, or, without one, on a virtual
#                     X server, leaving a screenshot
#   ./build.sh test   the test suite (under AddressSanitizer and
#                     UndefinedBehaviorSanitizer), a short fuzzing run, and
#                     the library installed static and shared with the
#                     examples built against each installed copy
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

# What building, installing and using the library needs (the README's
# Dependencies lists the same, and a test keeps the two alike).
library_packages=(
  cmake ninja-build pkg-config g++ make doxygen
  libx11-dev libxext-dev libxfixes-dev libxkbcommon-dev libxcursor-dev libxrender-dev libxft-dev libfontconfig-dev
  libpixman-1-dev libpng-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
)
# What the tests, the benchmarks, the fuzzers and the headless demo add.
test_packages=(
  clang libclang-rt-14-dev libxtst-dev libgtest-dev libbenchmark-dev libstb-dev libsdl2-dev libglfw3-dev
  libxres-dev libxdamage-dev
  xvfb xdotool x11-utils openbox weston xwayland
)
packages=("${library_packages[@]}" "${test_packages[@]}")

install_missing() {
  local missing=()
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "build.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "build.sh: run this command as root, or first: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "build.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$here" -B "$dir" -G Ninja "$@" || return 1
  cmake --build "$dir" -j "$jobs"
}

display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

run_demo() {
  configure_and_build "$here/build" -DCMAKE_BUILD_TYPE=Release -DSORVEL_BUILD_TESTS=OFF
  local scene="$here/build/demo_scene"
  cd "$scene"
  if display_works; then
    exec ./demo_scene
  fi
  echo "build.sh: no display here; running the demo on a virtual X server"
  SORVEL_XVFB_SCREEN=1024x768x24 "$here/tests/support/with_xvfb.sh" \
    "$here/demo_scene/run_headless.sh" "$scene/demo_scene" "$here/build/tools/xshot" "$here/build/demo_screenshot.png"
  echo "build.sh: the demo ran; its screenshot is $here/build/demo_screenshot.png"
}

# Every stage runs, whatever an earlier one found; the command fails at the
# end if any stage failed, naming them.
run_tests() {
  # As on a new machine: no GL shader cache (the suite's CTest settings say so too).
  export MESA_SHADER_CACHE_DISABLE=true
  local failed=()
  if configure_and_build "$here/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_SANITIZE=ON \
    -DSORVEL_BUILD_BENCHMARKS=ON; then
    (cd "$here/build-test" && ctest --output-on-failure -j "$jobs") || failed+=("test suite")
  else
    failed+=("test build")
  fi
  run_fuzzers || failed+=("fuzzing")
  # The library installed static and shared, and the examples built against each copy.
  "$here/tests/install/check_install.sh" "$here/build-install" || failed+=("install check")
  if [ ${#failed[@]} -ne 0 ]; then
    echo "build.sh: failed: ${failed[*]}" >&2
    return 1
  fi
  echo "build.sh: every stage passed"
}

# Each fuzz target for SORVEL_FUZZ_SECONDS (default 20) from its seeds;
# libFuzzer needs clang.
run_fuzzers() {
  CC=clang CXX=clang++ configure_and_build "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSORVEL_BUILD_FUZZERS=ON -DSORVEL_BUILD_TESTS=OFF -DSORVEL_BUILD_DEMO=OFF \
    -DSORVEL_FUZZ_SECONDS="${SORVEL_FUZZ_SECONDS:-20}" || return 1
  ctest --test-dir "$here/build-fuzz/fuzz" --output-on-failure -L fuzz -j "$jobs"
}

case "$mode" in
  demo) install_missing && run_demo ;;
  test) install_missing && run_tests ;;
  *)
    echo "usage: ./build.sh demo | test" >&2
    exit 2
    ;;
esac
