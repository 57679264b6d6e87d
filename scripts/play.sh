#!/usr/bin/env bash
# Builds the game and opens it in a window. Without a display it runs a short
# offscreen session instead and prints where its screenshot went.
# Extra arguments go to the game (for example --stage 3 or --tutorial).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tradavoro_desktop assets
game=build/release/host/desktop/tradavoro_desktop

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shot="$PWD/build/tradavoro-offscreen.png"
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running a short offscreen session instead."
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--stage 1 --seed 1)
"$game" --offscreen --frames 240 --screenshot "239:$shot" "${args[@]}"
echo "Screenshot of frame 239: $shot"
