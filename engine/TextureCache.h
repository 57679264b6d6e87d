// Loads each picture file once and shares it among sprites.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Backend.h"

namespace engine {

struct Texture {
    std::string file;
    BackendTexture* handle = nullptr;
    int width = 0;
    int height = 0;
    int users = 0;
};

class TextureCache {
public:
    Texture* acquire(Backend& backend, const std::string& file);
    void release(Texture* texture);
    // Frees every texture no sprite uses any more.
    void removeUnusedTextures(Backend& backend);
    void removeAll(Backend& backend);
    size_t size() const { return textures_.size(); }
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }

private:
    std::unordered_map<std::string, Texture*> textures_;
};

}  // namespace engine
