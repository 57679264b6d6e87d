// The invariants a running match keeps after every frame, for the soak runs: indexes in
// range, store owners and levels consistent, property totals agreeing with the board
// when they are refreshed, and cash moving only on its owner's turn (but for the one
// transfer from the rival the rules name).
#pragma once

#include <cstddef>

class GameVantoria;

class InvariantWatch {
public:
    // Checks this frame against the one before; false with the reason in why.
    bool check(GameVantoria& g, char* why, size_t size);

private:
    bool checkFrame(GameVantoria& g, char* why, size_t size) const;

    bool primed_ = false;
    int cash_[2]{};
    int player_ = 0;
    bool saladBarShown_ = false;
    bool flashed_ = false;
    int frameCounter_ = -1;
};
