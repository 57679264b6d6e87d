#!/usr/bin/env bash
# Plays one human turn offscreen with the taps of scripts/human-turn.taps and writes a
# screenshot of each moment of it into build/shots/human-turn/ (or the folder given), then
# gives a match up through the pause panel (scripts/pause-give-up.taps).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tradavoro_desktop assets
game=build/release/host/desktop/tradavoro_desktop

out="${1:-$PWD/build/shots/human-turn}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

shots=(
  "60:01-prologue"
  "76:02-turn-panel"
  "135:03-roulette-pressed"
  "170:04-move-card-drawn"
  "300:05-three-cards"
  "445:06-move"
  "470:07-empty-lot-panel"
  "520:08-store-opened"
  "620:09-turn-end"
)
args=()
for s in "${shots[@]}"; do args+=(--screenshot "${s%%:*}:$out/${s#*:}.png"); done

SDL_AUDIODRIVER=dummy "$game" --offscreen --stage 1 --seed 1 --data "$data" --frames 640 \
  --taps scripts/human-turn.taps "${args[@]}"

shots=(
  "86:10-pause-panel"
  "96:11-give-up-question"
  "106:12-game-over"
  "125:13-back-to-the-menu"
)
args=()
for s in "${shots[@]}"; do args+=(--screenshot "${s%%:*}:$out/${s#*:}.png"); done
SDL_AUDIODRIVER=dummy "$game" --offscreen --stage 1 --seed 1 --data "$data" --frames 130 \
  --taps scripts/pause-give-up.taps "${args[@]}"
echo "Screenshots of one human turn: $out"
