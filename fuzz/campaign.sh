#!/usr/bin/env bash
# A long run of one fuzz target, outside the test command: 10 million inputs
# or one hour of processor time, whichever comes first, at the lowest
# priority, from the same seeds as its test. Then the corpus it grew is
# merged into a minimal set that keeps every feature.
#
#   fuzz/campaign.sh TARGET [BUILD-FOLDER]     e.g. fuzz/campaign.sh bmp
#
# Everything goes to BUILD-FOLDER/campaign/TARGET (BUILD-FOLDER: build-fuzz):
# log.txt, corpus/, minimized/, small/ (the minimized set cut to inputs of
# 2 KB at most: the set to keep in fuzz/TARGET/seeds) and findings/ (inputs
# that failed, to keep in fuzz/TARGET/regressions once fixed).
set -euo pipefail

# All of it in one function, read whole before it runs: the script may be
# edited while a long run goes on.
main() {
  local here target build runs cpu_seconds fuzzer seed_list out log pid ticks used status
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  target=${1:?usage: fuzz/campaign.sh TARGET [BUILD-FOLDER]}
  build=$(cd "${2:-$here/build-fuzz}" && pwd)
  runs=${SORVEL_CAMPAIGN_RUNS:-10000000}
  cpu_seconds=${SORVEL_CAMPAIGN_CPU_SECONDS:-3600}

  fuzzer="$build/fuzz/$target/${target}_fuzzer"
  seed_list="$build/fuzz/$target/${target}_fuzzer.seed-folders"
  if [ ! -x "$fuzzer" ] || [ ! -f "$seed_list" ]; then
    echo "campaign: build $fuzzer first (see fuzz/CMakeLists.txt)" >&2
    return 1
  fi
  local seeds
  mapfile -t seeds < <(grep -v '^$' "$seed_list")

  out="$build/campaign/$target"
  mkdir -p "$out/corpus" "$out/findings"
  log="$out/log.txt"
  echo "campaign: $target, up to $runs inputs or ${cpu_seconds}s of processor time; log in $log"

  nice -n 19 "$fuzzer" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/" "$out/corpus" "${seeds[@]}" >"$log" 2>&1 &
  pid=$!
  ticks=$(getconf CLK_TCK)
  # The processor time the fuzzer has had, polled: a busy machine only makes
  # the run take longer on the clock.
  while kill -0 "$pid" 2>/dev/null; do
    used=$(awk -v t="$ticks" '{print int(($14 + $15) / t)}' "/proc/$pid/stat" 2>/dev/null || echo 0)
    if [ "$used" -ge "$cpu_seconds" ]; then
      kill -INT "$pid"
      break
    fi
    sleep 10
  done
  status=0
  wait "$pid" || status=$?
  # The processor time of this shell's children: the fuzzer's, nearly all.
  times >"$out/times.txt"
  echo "campaign: processor time (user, system): $(tail -n 1 "$out/times.txt")" | tee -a "$log"
  # libFuzzer leaves with 72 when interrupted: the time limit, not a finding.
  case $status in
    0 | 72) status=0 ;;
    *) echo "campaign: $target stopped with status $status; see $log and $out/findings" >&2 ;;
  esac
  grep -E '^stat::|^#[0-9]+.*(DONE|pulse)' "$log" | tail -6

  rm -rf "$out/minimized" "$out/small"
  mkdir -p "$out/minimized" "$out/small"
  nice -n 19 "$fuzzer" -merge=1 "$out/minimized" "$out/corpus" "${seeds[@]}" >"$out/merge.txt" 2>&1
  nice -n 19 "$fuzzer" -runs=0 "$out/minimized" 2>&1 | grep -E 'INITED' || true
  nice -n 19 "$fuzzer" -merge=1 -max_len=2048 "$out/small" "$out/minimized" >>"$out/merge.txt" 2>&1
  nice -n 19 "$fuzzer" -runs=0 "$out/small" 2>&1 | grep -E 'INITED' || true
  return "$status"
}

main "$@"
