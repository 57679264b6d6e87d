#include "engine/TextureCache.h"

namespace engine {

Texture* TextureCache::acquire(Backend& backend, const std::string& file)
{
    auto it = textures_.find(file);
    if (it == textures_.end()) {
        Texture* t = new Texture();
        t->file = file;
        t->handle = backend.loadTexture(file, t->width, t->height);
        it = textures_.emplace(file, t).first;
    }
    ++it->second->users;
    return it->second;
}

void TextureCache::release(Texture* texture)
{
    if (texture && texture->users > 0) --texture->users;
}

void TextureCache::removeUnusedTextures(Backend& backend)
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->users == 0) {
            if (it->second->handle) backend.releaseTexture(it->second->handle);
            delete it->second;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll(Backend& backend)
{
    for (auto& kv : textures_) {
        if (kv.second->handle) backend.releaseTexture(kv.second->handle);
        delete kv.second;
    }
    textures_.clear();
}

}  // namespace engine
