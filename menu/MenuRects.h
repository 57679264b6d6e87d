// Button rectangles of the menu, in design coordinates; every edge is strict (see TapRect).
#pragma once

#include "engine/TapRect.h"
#include "state/ShopState.h"

// Main menu.
constexpr TapRect kStartButton{37, 342, 432, 522};
constexpr TapRect kNewGameOption{37, 302, 432, 522};
constexpr TapRect kTutorialOption{345, 572, 432, 522};
constexpr TapRect kHelpButton{37, 342, 103, 193};
constexpr TapRect kMusicButton{790, 880, 0, 70};
constexpr TapRect kSoundButton{880, 960, 0, 70};
constexpr TapRect kShopButton{37, 342, 268, 359};
constexpr TapRect kShopPlusButton{340, 393, 589, 640};  // beside the jewel count
constexpr TapRect kExperienceButton{564, 793, 89, 171};
constexpr TapRect kAbilityButton[3] = {{440, 548, 261, 320}, {563, 672, 261, 320}, {689, 800, 261, 320}};
constexpr TapRect kResetButton{834, 933, 248, 357};
constexpr TapRect kAdButton{38, 197, 0, 71};
// Shown while a saved match can be continued.
constexpr TapRect kContinueButton{38, 342, 200, 262};

// Popups: the yes/no of the confirmations, and the experience offer.
constexpr TapRect kPopYes{295, 456, 345, 410};
constexpr TapRect kPopNo{507, 668, 345, 410};
constexpr TapRect kLargeExpOption{234, 460, 395, 480};
constexpr TapRect kSmallExpOption{506, 730, 395, 480};
constexpr TapRect kExpOfferClose{348, 617, 300, 372};

// Stage select; stage i (0..9) is a tile of its own, see stageButton.
constexpr TapRect kStageStartButton{800, 960, 0, 60};
constexpr TapRect kStageBackButton{0, 160, 0, 60};
constexpr TapRect stageButton(int i)
{
    return {float((i % 5) * 167 + 80), float((i % 5) * 167 + 213), float(423 - (i / 5) * 165),
            float(552 - (i / 5) * 165)};
}

// Help book.
constexpr TapRect kHelpPrevious{140, 233, 275, 370};
constexpr TapRect kHelpNext{730, 815, 275, 370};
constexpr TapRect kHelpClose{0, 144, 0, 80};

// The shop panel: the three packs, the rewarded ad, closing.
constexpr TapRect kPackButton[kPackCount] = {{40, 250, 440, 540}, {260, 470, 440, 540}, {480, 690, 440, 540}};
constexpr TapRect kShopAdButton{720, 930, 440, 540};
constexpr TapRect kShopCloseButton{0, 85, 0, 85};

// Costume pages on the shop panel: the page buttons, slot i (0..3), the purchase dialog.
constexpr TapRect kCostumePrevious{20, 100, 264, 344};
constexpr TapRect kCostumeNext{780, 860, 264, 344};
constexpr TapRect costumeSlot(int i) { return {float(119 + 164 * i), float(269 + 164 * i), 204, 404}; }
constexpr TapRect kCostumeBuyYes{296, 456, 254, 314};
constexpr TapRect kCostumeBuyNo{506, 669, 254, 314};
