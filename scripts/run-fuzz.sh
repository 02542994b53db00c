#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (make fuzz) for a number of
# inputs each.  Usage: run-fuzz.sh <build folder> [runs] [target names...]
# Each target starts from its seeds (fuzz/corpus/<name>) and regression inputs
# (fuzz/regress/<name>) and grows its own corpus in <build>/fuzz-corpus/<name>;
# an input that crashes, hangs (over 1 s) or trips a sanitizer is written to
# <build>/fuzz-artifacts/<name>/ and the run stops with a failure.  Leaks are
# looked for once at the end, not after every input: the per-input scan
# costs more than the input itself.
set -euo pipefail
build=${1:?build folder}
runs=${2:-1000000}
shift $(( $# > 1 ? 2 : 1 ))
here=$(cd "$(dirname "$0")/.." && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for exe in "$build"/bin/fuzz_*; do names+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
export QT_QPA_PLATFORM=offscreen ZORVIK_TESTING=1
# The targets write their inputs to files: in memory when there is room.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_odr_violation=0
export LSAN_OPTIONS=suppressions=$here/scripts/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for name in "${names[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  for d in "$here/fuzz/corpus/$name" "$here/fuzz/regress/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  # The stores hash and seal passwords, slow on purpose (and slower under
  # the sanitizers): their inputs get more time.
  limit=1
  [ "$name" = jsonstores ] && limit=5
  echo "== $name: $runs runs"
  if "$build/bin/fuzz_$name" -runs="$runs" -timeout=$limit -rss_limit_mb=4096 -print_final_stats=1 -detect_leaks=0 \
       -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$build/fuzz-$name.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$build/fuzz-$name.log" || true
  else
    echo "   $name FAILED: see $build/fuzz-$name.log and $artifacts/"
    status=1
  fi
done
exit $status
