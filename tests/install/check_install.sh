#!/usr/bin/env bash
# The library as a user takes it: built (Release) and installed, static and
# shared, then the examples built outside the tree against each installed
# copy, once with CMake (find_package, CMAKE_PREFIX_PATH only) and once with
# make (pkg-config, PKG_CONFIG_PATH only), and run for a few frames on a
# virtual X server. Also: no installed file names the build folder, and the
# shared examples load the library by its SONAME.
#   check_install.sh [BUILD-FOLDER-STEM]   (default: build-install, beside this repository's top)
# The library builds in STEM-static and STEM-shared; prefixes and consumers
# live in a scratch folder that is removed at the end.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
stem=${1:-$top/build-install}
jobs=$(nproc 2>/dev/null || echo 2)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=()

say() { echo "check_install: $*"; }
fail() {
  echo "check_install: FAILED: $*" >&2
  failures+=("$*")
}

# Runs an example on the current display until its first frames show, then
# ends it with Escape: status 0 expected.
#   run_example PROGRAM TITLE XSHOT COLOUR
run_example() {
  local program=$1 title=$2 xshot=$3 colour=$4 pid id="" status=0
  "$program" &
  pid=$!
  for _ in $(seq 1 1200); do
    id=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$id" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    echo "no window titled '$title'" >&2
    return 1
  fi
  # A pixel inside the client area (the window sits at the screen's corner)
  # showing the clear colour: frames are being drawn.
  if ! "$xshot" --wait-for 12 30 "$colour" 60; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  local focused=""
  for _ in $(seq 1 1200); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && { focused=1; break; }
    sleep 0.05
  done
  if [ -z "$focused" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    echo "'$title' never had the keyboard" >&2
    return 1
  fi
  xdotool key Escape
  # Escape ends it; a program still running after the deadline has failed.
  for _ in $(seq 1 1200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "'$title' did not end on Escape" >&2
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || echo "$program ended with status $status" >&2
  return "$status"
}
export -f run_example

# The examples of one consumer folder, on one virtual X server; the lit box
# among the demo's pictures, the image buttons among their own.
#   run_examples BIN-FOLDER XSHOT PICTURE-FOLDER
run_examples() {
  SORVEL_XVFB_SCREEN=1024x768x24 "$top/tests/support/with_xvfb.sh" bash -c '
    set -e
    run_example "$1/minimal" "Sorvel minimal" "$2" 333333
    for picture in round star ring; do
      [ -f "$1/${picture}N.BMP" ] || { echo "no ${picture}N.BMP beside image_buttons" >&2; exit 1; }
    done
    run_example "$1/image_buttons" "Sorvel image buttons" "$2" 1a1f2e
    cd "$3" && run_example "$1/lit_box" "Sorvel lit box" "$2" 262640
  ' run "$1" "$2" "$3"
}

for kind in static shared; do
  build="$stem-$kind"
  prefix="$scratch/$kind/prefix"
  shared=OFF
  [ "$kind" = shared ] && shared=ON
  say "$kind: building and installing the library"
  if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
    -DSORVEL_BUILD_TESTS=OFF >"$scratch/$kind-configure.log" 2>&1 ||
    ! cmake --build "$build" -j "$jobs" >"$scratch/$kind-build.log" 2>&1 ||
    ! cmake --install "$build" --prefix "$prefix" >"$scratch/$kind-install.log" 2>&1; then
    cat "$scratch/$kind-"*.log >&2
    fail "$kind: library build or install"
    continue
  fi
  if named=$(grep -rlF "$build" "$prefix"); then
    fail "$kind: installed files name the build folder: $named"
  fi
  pictures="$prefix/share/sorvel/demo"
  xshot="$build/tools/xshot"

  say "$kind: the examples with CMake, through find_package"
  consumer="$scratch/$kind/cmake"
  cp -r "$prefix/share/doc/Sorvel/examples" "$consumer"
  if env -u PKG_CONFIG_PATH cmake -S "$consumer" -B "$consumer/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/$kind-cmake.log" 2>&1 &&
    cmake --build "$consumer/build" >>"$scratch/$kind-cmake.log" 2>&1; then
    run_examples "$consumer/build" "$xshot" "$pictures" || fail "$kind: the CMake-built examples did not run"
  else
    cat "$scratch/$kind-cmake.log" >&2
    fail "$kind: the CMake consumer did not build"
  fi

  say "$kind: the examples with make, through pkg-config"
  consumer="$scratch/$kind/make"
  cp -r "$prefix/share/doc/Sorvel/examples" "$consumer"
  static_flag=""
  [ "$kind" = static ] && static_flag="STATIC=1"
  if make -C "$consumer" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" $static_flag \
    LDFLAGS="-Wl,-rpath,$prefix/lib" >"$scratch/$kind-make.log" 2>&1; then
    run_examples "$consumer/bin" "$xshot" "$pictures" || fail "$kind: the make-built examples did not run"
  else
    cat "$scratch/$kind-make.log" >&2
    fail "$kind: the make consumer did not build"
  fi

  if [ "$kind" = shared ]; then
    for program in "$scratch/shared/cmake/build/lit_box" "$scratch/shared/make/bin/lit_box"; do
      loaded=$(ldd "$program" 2>/dev/null | grep 'libsorvel' || true)
      say "ldd ${program#"$scratch"/}: ${loaded//$'\t'/}"
      [[ "$loaded" == *"libsorvel.so.1 => $prefix/lib/libsorvel.so.1 "* ]] ||
        fail "shared: $program does not load libsorvel.so.1 from the prefix"
    done
  else
    for program in "$scratch/static/cmake/build/lit_box" "$scratch/static/make/bin/lit_box"; do
      ! ldd "$program" 2>/dev/null | grep -q libsorvel || fail "static: $program loads a shared libsorvel"
    done
  fi
done

if [ ${#failures[@]} -ne 0 ]; then
  echo "check_install: ${#failures[@]} failed: ${failures[*]}" >&2
  exit 1
fi
say "every installed copy builds and runs its examples"
