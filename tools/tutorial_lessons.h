// tutorial_lessons.h - the words of the tutorial's bubbles and the faces of the roulette's
// dial, as the asset pack draws them. Tests read them too: a player that does what the
// bubbles say must get through the tutorial.
#pragma once

namespace tradavoro_assets {

// Bubble k ("grp/tutor_vela<k+1>.png"): its words, and whether it sits high (spin screen)
// or low (the panels). Each names the one tap its step takes.
struct TutorStep {
    const char* text;
    bool high;
};

inline constexpr TutorStep kTutorSteps[17] = {
    {"Welcome to Tradavoro! Earn the goal cash,\nthen pass the HQ to win.\nTap anywhere to go on.", false},
    {"Tap ROLL to spin the roulette.", false},
    {"This is the roulette.\nTap anywhere to go on.", true},
    {"Hold HOLD TO SPIN: the needle sweeps left to right.\nLet go when the needle points at the glowing 5.\n"
     "Too early or too late, and you try again.",
     true},
    {"The middle card is your move: 7 blocks.\nTap anywhere to go on.", true},
    {"The three cards form a hand that\nmultiplies your business profit.\nTap anywhere to go on.", true},
    {"Good hands: pair, flush, straight,\nthree of a kind, straight flush.\nTap anywhere to go on.", true},
    {"An empty lot! Tap OPEN to open\na store here for 100 G.", false},
    {"Spin again: hold HOLD TO SPIN and let go\nwhen the needle points at the glowing 5.\nA lucky stop gives a reward!",
     true},
    {"Willpower outburst! Tap anywhere, then\ntap the panel to draw your reward\nand tap again to close it.", false},
    {"Your own store: move money between\nthe store and your purse.\nTap anywhere to go on.", false},
    {"Tap PUT 10 until the store holds\nat least 100 G, then tap OK.", false},
    {"The rival stopped on your store:\nit pays you the toll.\nTap anywhere to go on.", false},
    {"Tap USE CARD to play\na chance card.", false},
    {"Tap USE to play the franchise card\n(free in this lesson).", false},
    {"Tap OK to open your franchise on the\nmarked block (the arrows pick another).", false},
    {"Well done! That is all.\nTap anywhere to return to the menu.", false},
};

// The pointer of the second turn ("grp/tutor_vela8_1.png"), next to the roll button.
inline constexpr const char* kTutorRollPointer = "Tap ROLL again!";

// The roulette's ten sections, left to right; needle position n (0..19) points at
// section n / 2. The needle lessons accept a stop on the section of face 5 only.
inline constexpr int kDialFaces[10] = {9, 10, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr int kLessonFace = 5;
// Where the dial is drawn on the spin screen (design coordinates) and its radius.
inline constexpr double kDialX = 480, kDialY = 140, kDialR = 66;
// The roulette lesson's hint on the button: the finger's and the HOLD tag's middles.
inline constexpr double kHintFingerX = 380, kHintTagX = 609;

}  // namespace tradavoro_assets
