#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a fixed time.
#   scripts/run-fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Targets: profile save bzfile tapscript commandline match (default: all). Each starts from
# the seeds in tests/fuzz/corpus/TARGET and keeps what it finds in build/fuzz/corpus/TARGET,
# so later runs go on from there; a failing input is written to build/fuzz/artifacts/.
# Without clang++ it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(profile save bzfile tapscript commandline match)

if ! command -v clang++ >/dev/null; then
  echo "run-fuzz: no clang++, fuzz targets skipped"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

out=$PWD/build/fuzz
seeds=$PWD/tests/fuzz/corpus
mkdir -p "$out/artifacts"
total=0
for t in "${targets[@]}"; do
  case $t in
    save|match) len=2800 ;;
    profile) len=400 ;;
    *) len=4096 ;;
  esac
  mkdir -p "$out/corpus/$t"
  log="$out/fuzz_$t.log"
  # Leaks are the leak checker's business in the test suites; here they only cost time.
  if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$out/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="$len" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" "$seeds/$t" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "run-fuzz: $t found a failing input (see $out/artifacts/)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  echo "fuzz_$t: ${runs:-0} executions in ${seconds}s, $cov"
  total=$((total + ${runs:-0}))
done
echo "run-fuzz: $total executions, nothing found"
