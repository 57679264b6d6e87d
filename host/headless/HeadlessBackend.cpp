#include "host/headless/HeadlessBackend.h"

#include <cstdio>
#include <cstring>

namespace engine {

struct BackendTexture {
    int width;
    int height;
};

bool readPngSize(const std::string& path, int& width, int& height)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < sizeof h || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return width > 0 && height > 0;
}

HeadlessBackend::HeadlessBackend(std::string writableDir, std::string assetRoot)
    : writableDir_(std::move(writableDir)), assetRoot_(std::move(assetRoot))
{
    if (!writableDir_.empty() && writableDir_.back() != '/') writableDir_ += '/';
    if (!assetRoot_.empty() && assetRoot_.back() != '/') assetRoot_ += '/';
}

BackendTexture* HeadlessBackend::loadTexture(const std::string& file, int& width, int& height)
{
    requestedPictures.insert(file);
    width = height = kDefaultPictureSize;
    if (!assetRoot_.empty() && !readPngSize(assetRoot_ + file, width, height)) {
        width = height = kDefaultPictureSize;
        missingPictures.insert(file);
        return nullptr;
    }
    ++liveTextures;
    return new BackendTexture{width, height};
}

void HeadlessBackend::releaseTexture(BackendTexture* texture)
{
    if (!texture) return;
    --liveTextures;
    delete texture;
}

void HeadlessBackend::beginFrame()
{
    spritesDrawn = 0;
    labelsDrawn = 0;
    if (recordQuads) lastFrameSprites.clear();
}

void HeadlessBackend::drawSprite(const SpriteQuad& quad)
{
    ++spritesDrawn;
    if (recordQuads) lastFrameSprites.push_back(quad);
}

void HeadlessBackend::drawLabel(const LabelQuad&) { ++labelsDrawn; }

void HeadlessBackend::playMusic(const char* file, bool loop)
{
    music.file = file;
    music.playing = true;
    music.paused = false;
    music.loop = loop;
}

}  // namespace engine
