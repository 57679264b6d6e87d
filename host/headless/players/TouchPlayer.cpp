#include "host/headless/players/TouchPlayer.h"

#include <cstdlib>
#include <typeinfo>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "match/GameVantoria.h"

TouchPlayer::TouchPlayer(long seed)
{
    const unsigned long s = static_cast<unsigned long>(seed) * 2654435761UL + 0x9e37UL;
    generator_[0] = static_cast<unsigned short>(s);
    generator_[1] = static_cast<unsigned short>(s >> 16);
    generator_[2] = static_cast<unsigned short>(s >> 32 ^ 0x5bd1);
}

GameVantoria* TouchPlayer::runningMatch()
{
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    // The match scene's only child is the match layer; anything else is another screen.
    // The exact type is asked (a pointer compare when it matches): this runs every frame.
    engine::Node* layer = s->getChildren()[0];
    return layer && typeid(*layer) == typeid(GameVantoria) ? static_cast<GameVantoria*>(layer) : nullptr;
}

void TouchPlayer::findMatch()
{
    match_ = runningMatch();
    sceneChanges_ = engine::Director::getInstance().getSceneChanges();
    sceneSeen_ = true;
}

int TouchPlayer::winner(const GameVantoria& g)
{
    if (engine::shown(g.epiloguePic)) return 0;
    if (engine::shown(g.gameOverPic)) return 1;
    return -1;
}

void TouchPlayer::swapGenerator()
{
    // seed48 installs the given state and hands back the one it replaced.
    unsigned short mine[3] = {generator_[0], generator_[1], generator_[2]};
    const unsigned short* previous = seed48(mine);
    for (int i = 0; i < 3; ++i) generator_[i] = previous[i];
}

double TouchPlayer::uniform()
{
    return privately([] { return drand48(); });
}

void TouchPlayer::touch(engine::TouchPhase phase, float x, float y)
{
    if (logTouches) touches.push_back({frames, phase, x, y});
    game::touch(phase, 0, x, y);
}

bool TouchPlayer::step()
{
    engine::Director& director = engine::Director::getInstance();
    // The match layer is looked for again only when the running scene has changed.
    if (!sceneSeen_ || director.getSceneChanges() != sceneChanges_) findMatch();
    GameVantoria* g = match_;
    if (!g || winner(*g) >= 0) return false;

    if (held_ > 0) {
        if (held_ >= kMaxHoldFrames || releaseNow(*g, held_)) {
            touch(engine::TouchPhase::Ended, holdX_, holdY_);
            held_ = 0;
        } else {
            ++held_;
        }
    } else if (wait_ > 0) {
        --wait_;
    } else {
        Gesture gesture;
        if (choose(*g, gesture)) {
            ++taps;
            wait_ = kThinkFrames;
            touch(engine::TouchPhase::Began, gesture.x, gesture.y);
            switch (gesture.kind) {
            case Gesture::press:
                held_ = 1;
                holdX_ = gesture.x;
                holdY_ = gesture.y;
                break;
            case Gesture::drag:
                touch(engine::TouchPhase::Moved, gesture.toX, gesture.toY);
                touch(engine::TouchPhase::Ended, gesture.toX, gesture.toY);
                break;
            case Gesture::tap:
                touch(engine::TouchPhase::Ended, gesture.x, gesture.y);
                break;
            }
        }
    }
    game::frame();
    // A scene change between frames has taken effect now.
    if (director.getSceneChanges() != sceneChanges_) findMatch();
    ++frames;
    return true;
}
