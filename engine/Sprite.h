// A picture from a file, drawn with its texture rectangle, anchor, scale and flip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Node.h"

namespace engine {

struct Texture;

class Sprite : public Node {
public:
    // Never fails: a missing picture gives a sprite that draws nothing (the backend records it).
    static Sprite* create(std::string_view file);
    // A sprite of the same picture as other, at its whole texture rectangle, without looking
    // the file up again: for the many copies of one picture a screen builds.
    static Sprite* createSharing(const Sprite& other);
    ~Sprite() override;

    const std::string& getFile() const;
    void setTextureRect(const Rect& rect)
    {
        if (rect.x == rect_.x && rect.y == rect_.y && rect.width == rect_.width && rect.height == rect_.height) return;
        rect_ = rect;
        markVisibleChange();
    }
    const Rect& getTextureRect() const { return rect_; }
    Vec2 getTextureSize() const;
    // Size of the texture rectangle before scaling.
    Vec2 getContentSize() const { return {rect_.width, rect_.height}; }
    void setFlippedX(bool f)
    {
        if (f == flipX_) return;
        flipX_ = f;
        markVisibleChange();
    }
    bool isFlippedX() const { return flipX_; }
    bool hasTexture() const;

    void draw(float worldX, float worldY, float worldScaleX, float worldScaleY) const override;

    // A screen makes and drops sprites by the thousand: their memory comes from blocks kept
    // for the next screen rather than from one heap allocation each.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

private:
    Sprite() = default;
    Texture* texture_ = nullptr;
    Rect rect_;
    bool flipX_ = false;
};

}  // namespace engine
