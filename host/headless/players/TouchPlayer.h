// What every reference player shares: it plays player 0 by touching the screen at points,
// as a person would, and never writes a record itself. A policy (one file per strength)
// says where to touch; this base turns that into touch-began / moved / ended at the
// right frames, keeps a log of them (so a stuck match can be replayed on the desktop) and
// gives the policy a generator of its own, so that its thinking never moves the game's.
#pragma once

#include <vector>

#include "engine/Types.h"

class GameVantoria;

// One touch as the desktop's recordings hold it: `frame` counts the match's frames from
// its set-up, the touch arriving just before that frame runs.
struct LoggedTouch {
    long frame;
    engine::TouchPhase phase;
    float x, y;
};

class TouchPlayer {
public:
    // Frames a person takes between two taps.
    static constexpr int kThinkFrames = 8;
    // The longest any finger stays on the roulette.
    static constexpr int kMaxHoldFrames = 600;

    explicit TouchPlayer(long seed);
    virtual ~TouchPlayer() = default;
    TouchPlayer(const TouchPlayer&) = delete;
    TouchPlayer& operator=(const TouchPlayer&) = delete;

    virtual const char* name() const = 0;

    // Runs one frame of the match with the player's touches around it. False once the
    // match has ended (the result picture is up) or left the screen.
    bool step();

    // How the match ended: 0 the human won, 1 the computer won, -1 not over.
    static int winner(const GameVantoria& g);
    // The match layer when the running scene is a match, else nullptr.
    static GameVantoria* runningMatch();

    // The match the last step played, or nullptr once it has left the screen.
    GameVantoria* match() const { return match_; }

    long taps = 0;
    long frames = 0;                 // frames stepped
    std::vector<LoggedTouch> touches;  // every touch given, when logTouches is set
    bool logTouches = false;

protected:
    // What the policy asks for now.
    struct Gesture {
        enum Kind { tap, press, drag } kind = tap;
        float x = 0, y = 0;    // where the finger goes down
        float toX = 0, toY = 0;  // drag: where it is lifted
    };
    // The gesture to make now; false when there is nothing to touch.
    virtual bool choose(GameVantoria& g, Gesture& out) = 0;
    // A pressed finger: true when it is lifted now (heldFrames counts from 1).
    virtual bool releaseNow(GameVantoria& g, int heldFrames) = 0;

    // Runs query with the player's own generator in place of the game's, so that a rule
    // that draws (a random target, a coin) draws for the player and leaves the game's
    // sequence exactly as it was.
    template <class Query>
    auto privately(Query query)
    {
        swapGenerator();
        auto result = query();
        swapGenerator();
        return result;
    }
    // A uniform draw from the player's generator in [0, 1).
    double uniform();

private:
    void swapGenerator();
    void touch(engine::TouchPhase phase, float x, float y);

    unsigned short generator_[3];
    void findMatch();

    GameVantoria* match_ = nullptr;
    // The director's scene count when match_ was found.
    unsigned long sceneChanges_ = 0;
    bool sceneSeen_ = false;
    int wait_ = 0;
    int held_ = 0;
    float holdX_ = 0, holdY_ = 0;
};
