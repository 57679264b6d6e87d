/*
 * Turns backend calls into counters and records that can be read afterwards. A texture is a heap
 * object holding just a size, owned by the caller until releaseTexture, and liveTextures follows
 * that balance. beginFrame clears the drawing counts, so they stay readable after the frame ends.
 */
#include "host/headless/HeadlessBackend.h"

#include <cstdio>
#include <cstring>

namespace engine {

struct BackendTexture {
    int width;
    int height;
};

HeadlessBackend::HeadlessBackend(std::string writableDir, std::string assetRoot)
    : writableDir_(std::move(writableDir)), assetRoot_(std::move(assetRoot))
{
    // An empty path stays empty: adding a slash would make it the file system root, and an empty
    // asset root turns the PNG lookup off.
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
    // loadTexture returns null for a missing picture without counting it, so null must not lower
    // the count.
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
