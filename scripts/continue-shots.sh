#!/usr/bin/env bash
# Continues the saved match of tests/desktop/data/stage5-turn6.sav from the menu, offscreen,
# and writes screenshots of the menu with Continue and of the continued match into
# build/shots/continue/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tradavoro_desktop assets
game=build/release/host/desktop/tradavoro_desktop

out="${1:-$PWD/build/shots/continue}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cp tests/desktop/data/stage5-turn6.sav "$data/tradavorospec.sav"

# The logo, a tap to the menu, then Continue (the free band between Shop and Help).
taps="$data/continue.taps"
printf '3 began 480 320\n4 ended 480 320\n30 began 190 231\n31 ended 190 231\n' >"$taps"
SDL_AUDIODRIVER=dummy "$game" --offscreen --data "$data" --frames 200 --taps "$taps" \
  --screenshot "20:$out/01-menu-with-continue.png" \
  --screenshot "40:$out/02-continued-turn-banner.png" \
  --screenshot "199:$out/03-continued-turn-panel.png"
echo "Screenshots of a continued match: $out"
