/*
 * Ties a sprite to a shared texture from the cache and turns its placement into a quad for the
 * backend. Each sprite holding a texture counts as one of its users from creation to destruction.
 * Without a backend a sprite has no texture and draws nothing.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/SlotPool.h"

namespace engine {

namespace {
// getFile returns a reference, so the empty name must outlive the call.
const std::string kNoFile;
}  // namespace

void* Sprite::operator new(std::size_t size) { return SlotPool<Sprite>::take(size); }

void Sprite::operator delete(void* p, std::size_t size) { SlotPool<Sprite>::give(p, size); }

// "new Sprite", not "new Sprite()": every member has its initializer, and value-initializing
// would clear the whole object first.
Sprite* Sprite::create(std::string_view file)
{
    Sprite* s = new Sprite;
    Director& d = Director::getInstance();
    if (d.getBackend()) {
        s->texture_ = d.getTextureCache().acquire(*d.getBackend(), file);
        s->rect_ = {0, 0, static_cast<float>(s->texture_->width), static_cast<float>(s->texture_->height)};
    }
    return s;
}

Sprite* Sprite::createSharing(const Sprite& other)
{
    if (!other.texture_) return new Sprite;  // as a sprite made without a backend
    // An unloaded texture has no size to copy; create has the cache load it again.
    if (!other.texture_->loaded) return create(other.texture_->file);
    Sprite* s = new Sprite;
    s->texture_ = other.texture_;
    // Counted by hand, since acquire is bypassed; the destructor takes it back.
    ++s->texture_->users;
    s->rect_ = {0, 0, static_cast<float>(s->texture_->width), static_cast<float>(s->texture_->height)};
    return s;
}

Sprite::~Sprite()
{
    TextureCache::release(texture_);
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
    // At worldX 300, a width of 100 scaled by 2 and anchor 0.5 start the quad at 300 - 100 = 200.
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
