#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (make fuzz) for a number of
# inputs each.  Usage: run-fuzz.sh <build folder> [runs] [target names...]
# Each target starts from its seeds (fuzz/corpus/<name>) and regression inputs
# (fuzz/regress/<name>) and grows its own corpus in <build>/fuzz-corpus/<name>;
# an input that crashes, hangs (over 1 s; 5 s for the configuration and page answers) or trips a sanitizer is written to
# <build>/fuzz-artifacts/<name>/ and the target counts as failed (an input
# that timed out only after it timed out again when run alone).  Leaks are
# looked for once at the end, not after every input: the per-input scan
# costs more than the input itself.
# Targets run side by side, FUZZ_PARALLEL processes at once (default: one a
# core).  A slow target is split into several processes sharing its corpus,
# each taking its part of the runs; its count is their sum.
set -euo pipefail
build=${1:?build folder}
runs=${2:-1000000}
shift $(( $# > 1 ? 2 : 1 ))
here=$(cd "$(dirname "$0")/.." && pwd)
parallel=${FUZZ_PARALLEL:-$(nproc)}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for exe in "$build"/bin/fuzz_*; do names+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
export QT_QPA_PLATFORM=offscreen ZORVIK_TESTING=1
# The targets write their inputs to files: in memory when there is room.  A
# process that ends on a finding leaves its folder behind: all go at the end.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR=/dev/shm; fi
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_odr_violation=0
export LSAN_OPTIONS=suppressions=$here/scripts/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Processes a target is split into.  The settings target writes and reads
# back several files for every input, a tenth of the others' speed, and a
# process of it slows down as it ages (from about 150 to 50 inputs a second
# over 250,000 inputs): it runs as twenty short processes.  The configuration
# answers drive the whole configuration window, about a hundred inputs a
# second alone (forty under load), and a process grows by some 10 MB every
# thousand inputs (the pages it has built, the corpus): twenty processes of
# 50,000 inputs each stay near 1.3 GB, so five fit side by side in memory.
workers_of() {
  case "$1" in
    configini) echo 20 ;;
    configanswers) echo 20 ;;
    *) echo 1 ;;
  esac
}

# Seconds an input may take before it counts as a hang.  An input of the
# configuration answers builds configuration pages the first time it reaches
# them (some 100 ms alone, style sheet and all): under load that passes 1 s.
# The page answers wait for a whole read and write of a simulated device.
timeout_of() {
  case "$1" in
    configanswers|pageanswers) echo 5 ;;
    *) echo 1 ;;
  esac
}

# One process: part <part> of target <name>, <count> runs.  An input that
# timed out is run again alone before it counts: under load one slow input
# must not end a worker.  Alone it has five times the fuzzing limit, since
# the load that slowed it is still there; when it passes it is dropped and
# the worker starts again (at most three times) with a new seed.  The parts
# of one target share its artifact folder, so each names its own files.
run_part() {
  local name=$1 part=$2 count=$3
  local corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
  local log="$build/fuzz-$name.$part.log"
  local seeds=()
  for d in "$here/fuzz/corpus/$name" "$here/fuzz/regress/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  local try slow limit
  limit=$(timeout_of "$name")
  for try in 0 1 2 3; do
    if "$build/bin/fuzz_$name" -runs="$count" -seed=$((part + 1 + 1000 * try)) -timeout="$limit" -rss_limit_mb=4096 \
         -print_final_stats=1 -detect_leaks=0 -artifact_prefix="$artifacts/p$part-" "$corpus" "${seeds[@]}" \
         >>"$log" 2>&1; then
      echo ok >"$build/fuzz-$name.$part.result"
      return
    fi
    slow=$(ls "$artifacts" 2>/dev/null | grep "^p$part-timeout-" | head -n 1 || true)
    [ -n "$slow" ] || break
    if ! "$build/bin/fuzz_$name" -timeout=$((5 * limit)) -runs=1 -detect_leaks=0 "$artifacts/$slow" \
           >>"$log.rerun" 2>&1; then
      break
    fi
    echo "   $name: $slow passed alone; a slow moment under load, not counted" >>"$log.rerun"
    rm -f "$artifacts/$slow"
  done
  echo failed >"$build/fuzz-$name.$part.result"
}

parts=()
for name in "${names[@]}"; do
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  rm -f "$build/fuzz-$name".*.log "$build/fuzz-$name".*.log.rerun "$build/fuzz-$name".*.result
  n=$(workers_of "$name")
  for ((p = 0; p < n; ++p)); do
    parts+=("$name $p $(( (runs + n - 1) / n ))")
  done
done
echo "== ${#names[@]} targets, $runs runs each, $parallel processes at once"
for part in "${parts[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  # shellcheck disable=SC2086
  run_part $part &
done
wait

status=0
for name in "${names[@]}"; do
  total=0
  failed=0
  for log in "$build/fuzz-$name".*.log; do
    n=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}' || true)
    total=$((total + ${n:-0}))
  done
  for result in "$build/fuzz-$name".*.result; do
    [ "$(cat "$result")" = ok ] || failed=1
  done
  if [ $failed -eq 0 ]; then
    echo "   $name: $total runs"
  else
    echo "   $name FAILED after $total runs: see $build/fuzz-$name.*.log and $build/fuzz-artifacts/$name/"
    status=1
  fi
done
exit $status
