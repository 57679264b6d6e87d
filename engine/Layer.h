// A layer covering the design screen; game screens derive from it.
#pragma once

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    Layer() { setAnchorPoint(0, 0); }
    bool init() override { return true; }
};

// The root of what is on screen; the director runs one at a time.
class Scene : public Node {
public:
    static Scene* create()
    {
        Scene* s = new Scene();
        s->setAnchorPoint(0, 0);
        return s;
    }
};

}  // namespace engine
