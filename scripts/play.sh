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
if [ ${#args[@]} -eq 0 ]; then
  # As a player would: logo, menu, stage select, then the first match, in a throwaway profile.
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  shots="$PWD/build/tradavoro-offscreen"
  "$game" --offscreen --frames 240 --seed 1 --data "$data" --taps scripts/play-from-logo.taps \
    --screenshot "20:$shots-logo.png" --screenshot "60:$shots-menu.png" \
    --screenshot "120:$shots-stages.png" --screenshot "239:$shot"
  echo "Screenshots: $shots-logo.png, $shots-menu.png, $shots-stages.png and the match at frame 239: $shot"
  exit 0
fi
"$game" --offscreen --frames 240 --screenshot "239:$shot" "${args[@]}"
echo "Screenshot of frame 239: $shot"
