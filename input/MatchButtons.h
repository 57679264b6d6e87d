// Button rectangles of the match screen, in design coordinates; every edge is strict (see
// TapRect). The asset pack paints each button on its rectangle here.
#pragma once

#include "engine/TapRect.h"

// The pause button sits on every state panel.
constexpr TapRect kPauseButton{530, 600, 135, 210};
constexpr TapRect kResumeButton{399, 560, 206, 276};
constexpr TapRect kGiveUpButton{399, 560, 390, 473};
constexpr TapRect kPauseSpeedButton{580, 700, 206, 276};  // the pace, beside Resume
constexpr TapRect kQuitYesButton{294, 456, 252, 315};
constexpr TapRect kQuitNoButton{507, 668, 252, 315};
// Not a button: the pause panel's body on the screen. A store plate it would cut in two is
// left out while the panel is up.
constexpr TapRect kPausePanelBody{240, 720, 185, 522};

// Turn start and the spin screen.
constexpr TapRect kUseCardButton{400, 557, 368, 430};
constexpr TapRect kRollButton{400, 557, 263, 330};
constexpr TapRect kRouletteButton{333, 662, 48, 130};
constexpr TapRect kSpinBackButton{0, 85, 0, 48};

// The block-picking bar of the targeted cards.
constexpr TapRect kMapBarPrevious{316, 399, 291, 349};
constexpr TapRect kMapBarConfirm{401, 554, 291, 349};
constexpr TapRect kMapBarNext{556, 649, 291, 349};

// The card browser.
constexpr TapRect kCardCancelButton{374, 449, 143, 191};
constexpr TapRect kCardPreviousButton{374, 431, 444, 501};
constexpr TapRect kCardNextButton{533, 584, 449, 504};
constexpr TapRect kCardUseButton{407, 551, 200, 252};

// Arrival panels.
constexpr TapRect kPayTollButton{402, 558, 310, 378};
constexpr TapRect kOpenStoreButton{402, 563, 368, 431};
constexpr TapRect kPassButton{402, 563, 260, 330};
constexpr TapRect kFranchiseDrawButton{404, 560, 258, 321};
constexpr TapRect kChanceDrawButton{404, 560, 360, 425};

// The own-store slider strip, grabbed at touch-began.
constexpr TapRect kFundSlider{380, 582, 356, 396};

// The own-store panel.
constexpr TapRect kTakeTenButton{370, 464, 301, 340};
constexpr TapRect kPutTenButton{503, 592, 301, 340};
constexpr TapRect kOwnStoreOkButton{401, 560, 207, 272};

// The jewel chamber's and the event block's offer of a duel.
constexpr TapRect kBetButton{402, 556, 400, 465};
constexpr TapRect kLeaveButton{402, 556, 220, 284};
