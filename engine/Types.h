// Small value types of the engine layer.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(float px, float py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

// The design screen every coordinate of the game refers to (origin bottom left).
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
