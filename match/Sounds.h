// Every sound the game plays, named once. The desktop asset pack makes one of each (its
// --verify checks that none is missing); a host may answer a name with another audio
// extension of the same base name.
#pragma once

// Buttons and turns.
constexpr const char* kSndButton = "sound/btn.mp3";
constexpr const char* kSndTurn = "sound/turn.mp3";
constexpr const char* kMusicMatch = "sound/bgm.mp3";

// Spin and cards.
constexpr const char* kSndSpin = "sound/spin.mp3";
constexpr const char* kSndCardGet = "sound/card_get.mp3";
constexpr const char* kSndPokerLow = "sound/poker_low.mp3";
constexpr const char* kSndPokerHigh = "sound/poker_high.mp3";
constexpr const char* kSndDrawCards = "sound/drawcards.wav";
constexpr const char* kSndUseCard = "sound/dochance.wav";
constexpr const char* kSndOutburst = "sound/will_outburst.mp3";

// Money.
constexpr const char* kSndMoneyA = "sound/money_a.mp3";
constexpr const char* kSndMoneyBig = "sound/money_big.mp3";
constexpr const char* kSndToll = "sound/ef_toll.mp3";

// The board and the card effects.
constexpr const char* kSndMovement = "sound/movement.mp3";
constexpr const char* kSndOpen = "sound/open.wav";
constexpr const char* kSndGoodEvent = "sound/goodevent.wav";
constexpr const char* kSndJail = "sound/jail.mp3";
constexpr const char* kSndStoreExplode = "sound/ef_store_explode.mp3";
constexpr const char* kSndRemodeling = "sound/ef_remodeling.mp3";
constexpr const char* kSndFranchise = "sound/ef_franchise.mp3";
constexpr const char* kSndTollbreak = "sound/ef_foodpoison_tollbreak.mp3";
constexpr const char* kSndFinance = "sound/ef_finan_ultimawill_bless.mp3";
constexpr const char* kSndDrawTradavoro = "sound/ef_drawtradavoro.mp3";

// The end of a match, by the goal or by bankruptcy.
constexpr const char* kSndWin = "sound/game_win.mp3";
constexpr const char* kSndLose = "sound/game_lose.mp3";

// Shortfall voices: the human's or the computer's, by the costume's sex.
constexpr const char* kSndYouMale = "sound/0_you_male.mp3";
constexpr const char* kSndYouFemale = "sound/0_you_female.mp3";
constexpr const char* kSndComMale = "sound/0_com_male.mp3";
constexpr const char* kSndComFemale = "sound/0_com_female.mp3";

// All of the above, for the asset pack's check.
constexpr const char* kAllSounds[] = {
    kSndButton,     kSndTurn,       kMusicMatch,      kSndSpin,         kSndCardGet,    kSndPokerLow,
    kSndPokerHigh,  kSndDrawCards,  kSndUseCard,      kSndOutburst,     kSndMoneyA,     kSndMoneyBig,
    kSndToll,       kSndMovement,   kSndOpen,         kSndGoodEvent,    kSndJail,       kSndStoreExplode,
    kSndRemodeling, kSndFranchise,  kSndTollbreak,    kSndFinance,      kSndDrawTradavoro, kSndWin,
    kSndLose,       kSndYouMale,    kSndYouFemale,    kSndComMale,      kSndComFemale,
};
