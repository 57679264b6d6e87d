#include "engine/Sprite.h"

#include "engine/Director.h"

namespace engine {

namespace {
const std::string kNoFile;
}

Sprite* Sprite::create(const std::string& file)
{
    Sprite* s = new Sprite();
    Director& d = Director::getInstance();
    if (d.getBackend()) {
        s->texture_ = d.getTextureCache().acquire(*d.getBackend(), file);
        s->rect_ = {0, 0, static_cast<float>(s->texture_->width), static_cast<float>(s->texture_->height)};
    }
    return s;
}

Sprite::~Sprite()
{
    if (texture_) Director::getInstance().getTextureCache().release(texture_);
}

const std::string& Sprite::getFile() const { return texture_ ? texture_->file : kNoFile; }

Vec2 Sprite::getTextureSize() const
{
    if (!texture_) return {};
    return {static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
}

bool Sprite::hasTexture() const { return texture_ && texture_->handle; }

void Sprite::draw(float worldX, float worldY, float worldScaleX, float worldScaleY) const
{
    Backend* b = Director::getInstance().getBackend();
    if (!b || !texture_ || !texture_->handle) return;
    SpriteQuad q;
    q.texture = texture_->handle;
    q.source = rect_;
    float w = rect_.width * worldScaleX;
    float h = rect_.height * worldScaleY;
    Vec2 a = getAnchorPoint();
    q.x = worldX - a.x * w;
    q.y = worldY - a.y * h;
    q.width = w;
    q.height = h;
    q.flipX = flipX_;
    q.color = getColor();
    q.opacity = getOpacity();
    b->drawSprite(q);
}

}  // namespace engine
