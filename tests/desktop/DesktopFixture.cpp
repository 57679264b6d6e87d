#include "tests/desktop/DesktopFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace desktoptest {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tradavoro-desktop-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    path = std::string(made ? made : "/tmp") + "/";
}

TempDir::~TempDir()
{
    nftw(path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}

void writePng(const std::string& file, int w, int h, const std::function<uint32_t(int, int)>& fn)
{
    engine::makeDirectories(file.substr(0, file.rfind('/')));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = fn(x, y);
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
    SDL_FreeSurface(s);
}

engine::FramePixels readPng(const std::string& file)
{
    engine::FramePixels out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    out.width = s->w;
    out.height = s->h;
    out.argb.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, out.argb.begin() + static_cast<size_t>(y) * s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

int colourDistance(uint32_t a, uint32_t b)
{
    return std::max({std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b))});
}

std::string hex(uint32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", c & 0xffffff);
    return buf;
}

DiffBox diffBox(const engine::FramePixels& a, const engine::FramePixels& b, int tolerance)
{
    DiffBox box;
    if (a.width != b.width || a.height != b.height) {
        box.count = -1;
        return box;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (colourDistance(a.at(x, y), b.at(x, y)) <= tolerance) continue;
            if (box.count++ == 0) {
                box.x0 = box.x1 = x;
                box.y0 = box.y1 = y;
            }
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

void SdlFixture::open(int width, int height, const std::string& assetRoot)
{
    close();
    engine::SdlOptions o;
    o.assetRoot = assetRoot.empty() ? assets_.path : assetRoot;
    o.writableDir = data_.path;
    o.windowWidth = width;
    o.windowHeight = height;
    o.offscreen = true;
    backend_ = std::make_unique<engine::SdlBackend>(o);
    ASSERT_TRUE(backend_->ok()) << backend_->error();
    engine::Director& d = engine::Director::getInstance();
    d.end();
    d.setBackend(backend_.get());
    d.startAnimation();
    // Straight to the backend: the director's view name belongs to the game's launch.
    backend_->createView("xTradavoroPlus");
    ASSERT_TRUE(backend_->hasView()) << backend_->error();
    scene_ = engine::Scene::create();
    d.runWithScene(scene_);
}

const engine::FramePixels& SdlFixture::render()
{
    backend_->captureNextFrame();
    engine::Director::getInstance().mainLoop();
    return backend_->capturedFrame();
}

void SdlFixture::close()
{
    engine::Director& d = engine::Director::getInstance();
    if (backend_ && d.getBackend() == backend_.get()) {
        d.end();
        d.setBackend(nullptr);
    }
    scene_ = nullptr;
    backend_.reset();
}

}  // namespace desktoptest
