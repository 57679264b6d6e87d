/*
 * Keeps one counted entry per file name and frees pictures without erasing entries, so pointers
 * handed out stay valid.
 */
#include "engine/TextureCache.h"

namespace engine {

Texture* TextureCache::acquire(Backend& backend, std::string_view file)
{
    auto it = textures_.find(file);
    if (it == textures_.end()) {
        auto t = std::make_unique<Texture>();
        t->file.assign(file.data(), file.size());
        // Views the string inside the heap object, which stays put when the unique_ptr moves.
        const std::string_view key = t->file;
        it = textures_.emplace(key, std::move(t)).first;
    }
    Texture& t = *it->second;
    if (!t.loaded) {
        t.handle = backend.loadTexture(t.file, t.width, t.height);
        // Set even for a null handle, so a missing picture is not tried again until unloaded.
        t.loaded = true;
        ++loaded_;
    }
    ++t.users;
    return &t;
}

bool TextureCache::contains(std::string_view file) const
{
    const auto it = textures_.find(file);
    return it != textures_.end() && it->second->loaded;
}

void TextureCache::unload(Backend& backend, Texture& t)
{
    if (!t.loaded) return;
    if (t.handle) backend.releaseTexture(t.handle);
    t.handle = nullptr;
    t.width = t.height = 0;
    t.loaded = false;
    --loaded_;
}

void TextureCache::removeUnusedTextures(Backend& backend)
{
    for (auto& kv : textures_)
        if (kv.second->users == 0) unload(backend, *kv.second);
}

// Ignores users: live sprites keep their entry, now with a null handle.
void TextureCache::removeAll(Backend& backend)
{
    for (auto& kv : textures_) unload(backend, *kv.second);
}

}  // namespace engine
