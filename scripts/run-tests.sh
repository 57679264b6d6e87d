#!/usr/bin/env bash
# Builds and runs every test: the plain suite, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the host hand-over tests under
# ThreadSanitizer in a build with the desktop host off, as a mobile build has it.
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

echo "=== tsan: configure and build (desktop host off)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# The game and its shared object build without the desktop's libraries: no SDL or cairo
# header may be among what any of it includes.
if ninja -C build/tsan -t deps | grep -iE '(sdl|cairo)[^/]*\.h'; then
  echo "the build without the desktop host includes SDL or cairo headers" >&2
  exit 1
fi
nm -D --defined-only build/tsan/libtradavoro.so | grep -q ' JNI_OnLoad$' || {
  echo "libtradavoro.so carries no JNI_OnLoad" >&2
  exit 1
}
echo "=== tsan: tests"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs"
echo "All tests passed."
