#!/usr/bin/env bash
# Builds and runs every test: the plain suite, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

jobs=$(nproc 2>/dev/null || echo 2)
for preset in debug asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done
# The fuzz targets (clang only) get a few seconds each: enough to replay the seeds and
# catch what a change breaks; see the README for a long campaign.
echo "=== fuzz: seeds and a short run of every target"
scripts/run-fuzz.sh "${FUZZ_SECONDS:-5}"
echo "All tests passed."
