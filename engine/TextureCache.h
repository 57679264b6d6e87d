// Loads each picture file once and shares it among sprites.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Backend.h"

namespace engine {

struct Texture {
    std::string file;
    BackendTexture* handle = nullptr;
    int width = 0;
    int height = 0;
    int users = 0;
    bool loaded = false;
};

class TextureCache {
public:
    Texture* acquire(Backend& backend, std::string_view file);
    // A user less; the texture stays until the next removeUnusedTextures.
    static void release(Texture* texture)
    {
        if (texture && texture->users > 0) --texture->users;
    }
    // Frees every texture no sprite uses any more.
    void removeUnusedTextures(Backend& backend);
    void removeAll(Backend& backend);
    // Textures loaded now.
    size_t size() const { return loaded_; }
    bool contains(std::string_view file) const;

private:
    void unload(Backend& backend, Texture& t);
    // A freed texture keeps its entry (its name, not its picture): the next match asks for
    // the same files, and finds them without allocating. The names are those of the asset
    // pack, so the entries stay few. Keys view the entry's own file.
    std::unordered_map<std::string_view, std::unique_ptr<Texture>> textures_;
    size_t loaded_ = 0;
};

}  // namespace engine
