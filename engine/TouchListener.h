// One-by-one touch listener. A touch claimed in onTouchBegan (returning true) receives
// its moved/ended/cancelled; with swallow set no other listener sees it.
#pragma once

#include <functional>

#include "engine/Types.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design coordinates
};

struct TouchListener {
    bool swallowTouches = true;
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
};

}  // namespace engine
