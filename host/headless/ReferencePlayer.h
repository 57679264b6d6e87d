// A stand-in for the human: plays player 0 by touching the screen at button points, as a
// person would, and never writes a record itself. Tests and the simulator drive matches
// with it; the computer plays its own side.
#pragma once

class GameVantoria;

class ReferencePlayer {
public:
    // Frames a person takes between two taps.
    static constexpr int kThinkFrames = 8;
    // Frames a roulette is held down before it is released.
    static constexpr int kHoldFrames = 12;
    // The longest a finger waits on the roulette for the tutorial's marked section.
    static constexpr int kMaxHoldFrames = 600;

    // Runs one frame of the match with the player's touches around it. False once the
    // match has ended (the result picture is up) or left the screen.
    bool step();

    // How the last match ended: 0 the human won, 1 the computer won, -1 not over.
    static int winner(const GameVantoria& g);

    long taps = 0;

private:
    // The point the player would touch now; false when there is nothing to touch.
    bool choose(const GameVantoria& g, float& x, float& y, bool& hold);
    // The tutorial's lessons ask for particular taps; false when the usual play will do.
    bool chooseInTutorial(const GameVantoria& g, float& x, float& y, bool& hold);
    // True when a held roulette should be let go now.
    bool releaseNow(const GameVantoria& g) const;

    int wait_ = 0;
    int holding_ = 0;
    int held_ = 0;
    float holdX_ = 0, holdY_ = 0;
};
