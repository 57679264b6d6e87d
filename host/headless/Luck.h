// Luck per side: what the dealing rules handed each player in a match, watched from the
// outside frame by frame (and through the chance-draw hook of the rules), to be set
// against the odds the rules give.
//
//   move faces    the move card of a spin whose face was left to the deck (no lucky stop,
//                 no dice card): each face 1..10 is 1/10 of a full deck of 40
//   hands         the hand of three cards all left to the deck (no lucky stop, no dice
//                 card, no third-card spin): the odds of three distinct cards of 40
//   lucky stops   the human's stops and how many dealt the pointed face, against the sum
//                 of the chances the ability gave at each stop (the sure-hit card's
//                 certain stops left out); the computer has none by rule
//   chance draws  kinds drawn per group (1 event block, 2 jewel chamber, 3 mixed): kinds
//                 0..28 one cell each, 29..33 one cell (the rarest franchise turns into
//                 29..32 once a player has drawn it)
#pragma once

#include <vector>

class GameVantoria;

namespace luck {

constexpr int kFaces = 10;
constexpr int kHands = 7;
constexpr int kGroups = 3;
constexpr int kDrawCells = 30;

struct Side {
    long moveFaces[kFaces];
    long hands[kHands];
    long stops;
    long luckyStops;
    double luckyExpected;
    long draws[kGroups][kDrawCells];
};

// Plain data: it travels from the workers through a pipe.
struct Tally {
    Side side[2];
    void add(const Tally& other);
};

int drawCell(int kind);
std::vector<double> faceOdds();
std::vector<double> handOdds();
std::vector<double> drawOdds(int group);

// Watches one match. begin() after the set-up; afterFrame() after every frame.
class Observer {
public:
    void begin();
    void end();
    void afterFrame(const GameVantoria& g);
    Tally tally{};

private:
    int previousStep_ = -1;
    bool panelShown_ = false;
    bool armedDice_ = false;
    bool armedSure_ = false;
    int statA_ = 0;
    bool moveFromDeck_ = false;
    bool thirdPressed_ = false;
};

}  // namespace luck
