#!/usr/bin/env bash
# Writes the screenshot series of the game's look into build/shots/look/ (or the folder
# given), all offscreen from tap scripts:
#   tutorial-NN-fFRAME   the tutorial, what the player sees before each touch and at the end
#                        (scripts/shots/tutorial.taps, its lessons played as the bubbles say)
#   TOUR-NAME            the tours of scripts/shots/TOUR.shots: each panel where it first
#                        stands, for you and for the rival (stage1, stage9: every state panel,
#                        the card browser and the map pick, the own-store slider, the duel, the
#                        spin with its hand, the pause panel with its pace, the forced sale; the
#                        -goal tours: the ends by the goal; tutorial-wrong: the tutorial's
#                        refusals of a wrong tap, with their reasons)
#   menu-NAME            the menu, the shop, the costumes, the start choice, the stage select,
#                        after the won match of the stage1-goal tour
# The tap scripts are written by the tests that play these sessions (which fail while a
# script is stale, as after a change of play):
#   TRADAVORO_TUTORIAL_TAPS=scripts/shots/tutorial.taps build/release/tests/tradavoro_tests \
#     --gtest_filter='TutorialWords.*'
#   TRADAVORO_TOUR=scripts/shots build/release/tests/tradavoro_tests --gtest_filter='ScreenTour.*'
# Every run goes at --speed 4: only the frames shot are drawn in between, the rules and the
# frames are the same.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tradavoro_desktop assets
game=build/release/host/desktop/tradavoro_desktop

out="${1:-$PWD/build/shots/look}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
run() { SDL_AUDIODRIVER=dummy "$game" --offscreen --data "$data/$1" "${@:2}" >/dev/null; }

# The tutorial: a shot of what the player sees just before each touch (the bubble the touch
# answers, settled), and one of the end.
args=()
n=0
last=0
shot() {
  n=$((n + 1))
  args+=(--screenshot "$1:$out/tutorial-$(printf %02d $n)-f$1.png")
}
while read -r frame phase _; do
  [[ -z "$frame" || "$frame" == \#* ]] && continue
  last=$frame
  [[ "$phase" == began ]] && shot $((frame - 1))
done <scripts/shots/tutorial.taps
shot $((last + 9))
run tutorial --tutorial --seed 1234 --speed 4 --frames $((last + 10)) --taps scripts/shots/tutorial.taps "${args[@]}"

# The tours, side by side: each panel where it first stands. A tour's first line holds the
# options of its start ("# --stage 9 --seed 51 --speed 4").
tours=()
for shots in scripts/shots/*.shots; do
  tour=$(basename "$shots" .shots)
  read -r _ start <"$shots"
  args=()
  last=0
  while read -r frame name; do
    [[ -z "$frame" || "$frame" == \#* ]] && continue
    args+=(--screenshot "$frame:$out/$tour-$name.png")
    ((frame > last)) && last=$frame
  done <"$shots"
  # shellcheck disable=SC2086 # the start options are words
  run "$tour" $start --frames $((last + 2)) --taps "scripts/shots/$tour.taps" "${args[@]}" &
  tours+=($!)
done
for pid in "${tours[@]}"; do wait "$pid"; done

# The menu, on the profile the won match of the stage1-goal tour left (its money, experience
# and jewels).
shots=(
  "20:menu-1-logo" "60:menu-2-main" "100:menu-3-shop" "130:menu-4-costume-worn"
  "180:menu-5-costume-page-2" "230:menu-6-start-choice" "270:menu-7-stage-select"
)
args=()
for s in "${shots[@]}"; do args+=(--screenshot "${s%%:*}:$out/${s#*:}.png"); done
run stage1-goal --speed 4 --frames 280 --taps scripts/shots/menu.taps "${args[@]}"

echo "screenshots in $out: $(ls "$out" | wc -l)"
