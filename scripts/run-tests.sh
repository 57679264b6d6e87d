#!/usr/bin/env bash
# Builds and runs every test: the plain suite, the same suite optimised (where the optimiser
# may remove what a test relies on), then under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

jobs=$(nproc 2>/dev/null || echo 2)
for preset in debug release asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done
echo "All tests passed."
