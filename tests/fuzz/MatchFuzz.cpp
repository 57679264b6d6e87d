// A fuzzed save continued as the menu continues one (load, then a match scene that rebuilds
// the board from it), which then plays on: the test autoplay taps for both sides for a
// stretch of frames. Whatever the file held, the rules run without a memory error, overflow
// or bad index, and the match they leave saves and loads back in range.
#include "FuzzSupport.h"
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/SaveFile.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

GameHarness* harness;
constexpr int kFrames = 400;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    harness = new GameHarness();
    bzFile::hooks.fsync = [](int) { return 0; };  // see FuzzSupport.h
    fixedSeed = 2024;
    harness->boot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameHarness& h = *harness;
    {
        std::FILE* f = std::fopen(h.path(kSaveFileName).c_str(), "wb");
        fuzz::check(f != nullptr, "cannot write the save");
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (!loadData(true)) return 0;
    fuzz::check(fuzz::matchInRange(), "a loaded save is out of range");

    record.newMatch = false;
    record.resumeSaved = true;
    engine::Director::getInstance().replaceScene(GameVantoria::scene());
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    fuzz::check(g != nullptr, "no match scene");

    Autoplay play(*g);
    for (int i = 0; i < kFrames && !g->epiloguePic->isVisible() && !g->gameOverPic->isVisible(); ++i) {
        play.act();
        h.step();
    }
    saveData();
    fuzz::check(loadData(true), "the match after play does not load");
    fuzz::check(fuzz::matchInRange(), "the match after play is out of range");
    return 0;
}
