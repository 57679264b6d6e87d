#!/usr/bin/env bash
# Builds and runs every test: the plain suite, the same suite optimised (where the optimiser
# may remove what a test relies on), then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the optimised suite once more as one
# shuffled process, then the host hand-over tests under
# ThreadSanitizer in a build with the desktop host off, as a mobile build has it, then a
# short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
# Before anything is built: an include against the layer order fails at once.
scripts/check-layers.sh
scripts/need-packages.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Sanitizer builds take a lot of memory per compiler: more than eight at once can run a
# shared machine out of it.
[ "$jobs" -gt 8 ] && jobs=8
for preset in debug release asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done

# CTest runs each test in a process of its own; the suite must also pass as one process in
# any order, or a test depends on what an earlier one left behind. The seed changes from run
# to run and is printed, so a failing order can be replayed (SHUFFLE_SEED=N).
shuffle_seed=${SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
echo "=== release: the whole suite in one process, shuffled with seed $shuffle_seed"
build/release/tests/tradavoro_tests --gtest_shuffle --gtest_random_seed="$shuffle_seed" --gtest_brief=1

# The GL renderer builds for WebGL too: among what it includes only GLES2 (with its KHR
# platform header) and stb may come from outside the C and C++ libraries; no SDL, EGL or
# desktop GL.
gles_objects=$(ninja -C build/release -t targets all | grep -o '^host/gles/CMakeFiles/[^:]*\.o')
if [ -z "$gles_objects" ] ||
  ninja -C build/release -t deps $gles_objects | grep -iE '/(SDL2?|EGL|GL|GLES3)/|SDL[^/]*\.h'; then
  echo "the GL renderer includes a window system's or desktop GL's header (or was not built)" >&2
  exit 1
fi

echo "=== tsan: configure and build (desktop host off)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# The game and its shared object build without the desktop's libraries: no SDL or cairo
# header may be among what any of it includes.
if ninja -C build/tsan -t deps | grep -iE '(sdl|cairo)[^/]*\.h'; then
  echo "the build without the desktop host includes SDL or cairo headers" >&2
  exit 1
fi
# grep reads to the end: with -q it would stop early, nm would die of SIGPIPE, and pipefail
# would report the symbol missing.
nm -D --defined-only build/tsan/libtradavoro.so | grep ' JNI_OnLoad$' >/dev/null || {
  echo "libtradavoro.so carries no JNI_OnLoad" >&2
  exit 1
}
echo "=== tsan: tests"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs"

# The browser build (emscripten) and its tests in headless Chromium, against the release
# build's asset pack and desktop host.
echo "=== web: build and browser tests"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# Debian's python, where its selenium, numpy and PIL live.
/usr/bin/python3 tests/web/test_web.py build/web/site build/release/host/desktop/tradavoro_desktop

# The fuzz targets (clang only) get a few seconds each: enough to replay the seeds and
# catch what a change breaks; see the README for a long campaign.
echo "=== fuzz: seeds and a short run of every target"
scripts/run-fuzz.sh "${FUZZ_SECONDS:-5}"
echo "All tests passed."
