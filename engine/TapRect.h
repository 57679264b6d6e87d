// A button's rectangle in design coordinates. Every edge is strict: a tap exactly on an edge
// misses, so two buttons that share an edge never both hit.
#pragma once

struct TapRect {
    float left, right, bottom, top;
    bool hit(float x, float y) const { return left < x && x < right && bottom < y && y < top; }
};
