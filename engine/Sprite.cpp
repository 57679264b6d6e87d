#include "engine/Sprite.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/Director.h"

#if defined(__SANITIZE_ADDRESS__)
#define TRADAVORO_PLAIN_SPRITE_HEAP 1  // every sprite its own allocation, for the checker
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRADAVORO_PLAIN_SPRITE_HEAP 1
#endif
#endif

namespace engine {

namespace {
const std::string kNoFile;

#ifndef TRADAVORO_PLAIN_SPRITE_HEAP
// Sprite memory: blocks of slots that live as long as the program, and a stack of the free
// slots (beside them, so that taking one does not first read the slot). Game thread only,
// as the scene graph.
constexpr std::size_t kSlotsPerBlock = 256;
struct SpritePool {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::vector<void*> free;
};
SpritePool& spritePool()
{
    static SpritePool& pool = *new SpritePool;  // never destroyed: a sprite may outlive statics
    return pool;
}
#endif
}  // namespace

void* Sprite::operator new(std::size_t size)
{
#ifdef TRADAVORO_PLAIN_SPRITE_HEAP
    return ::operator new(size);
#else
    constexpr std::size_t slot = (sizeof(Sprite) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (size != sizeof(Sprite)) return ::operator new(size);
    SpritePool& pool = spritePool();
    if (pool.free.empty()) {
        pool.blocks.push_back(std::make_unique<unsigned char[]>(slot * kSlotsPerBlock));
        unsigned char* base = pool.blocks.back().get();
        pool.free.reserve(pool.blocks.size() * kSlotsPerBlock);
        for (std::size_t i = kSlotsPerBlock; i-- > 0;) pool.free.push_back(base + i * slot);
    }
    void* p = pool.free.back();
    pool.free.pop_back();
    return p;
#endif
}

void Sprite::operator delete(void* p, std::size_t size)
{
#ifdef TRADAVORO_PLAIN_SPRITE_HEAP
    (void)size;
    ::operator delete(p);
#else
    if (!p) return;
    if (size != sizeof(Sprite)) {
        ::operator delete(p);
        return;
    }
    spritePool().free.push_back(p);  // never grows here: it was reserved for every slot
#endif
}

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
    if (!other.texture_->loaded) return create(other.texture_->file);
    Sprite* s = new Sprite;
    s->texture_ = other.texture_;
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
