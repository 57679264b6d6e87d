/*
 * Supports the desktop tests by drawing the game offscreen through SDL, reading the pixels back
 * and working out where a sprite ought to land so the two can be compared. SdlFixture opens a bare
 * scene, while SdlGameFixture launches the game on the asset pack and deals a stage. Both keep
 * their backend bound to the Director singleton, so game::end() has to run before that backend is
 * destroyed. A typical check goes from launch() and deal() through renderAlone() to placementOf()
 * and comparePicture(), which turns 960 x 640 coordinates with y up into frame pixels with y down.
 */
#include "tests/desktop/DesktopFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <ftw.h>
#include <unistd.h>

#include "app/HostApi.h"
#include "engine/PngSize.h"
#include "engine/Sprite.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace desktoptest {

std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X characters in place, hence the
    // mutable buffer.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tradavoro-desktop-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    path = std::string(made ? made : "/tmp") + "/";
}

TempDir::~TempDir()
{
    // FTW_DEPTH visits a directory's contents before the directory, which must be empty to be
    // removed; FTW_PHYS keeps the walk from following symbolic links.
    nftw(path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}

void writePng(const std::string& file, int w, int h, const std::function<uint32_t(int, int)>& fn)
{
    engine::makeDirectories(file.substr(0, file.rfind('/')));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        // Rows are found through pitch because a surface may pad them beyond w * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = fn(x, y);
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
    SDL_FreeSurface(s);
}

// Stores only the w x h part of a larger canvas and records the canvas size and offset in two
// extra chunks. The callback receives canvas coordinates, so stored pixel (0, 0) asks for fn(x,
// y).
void writeTrimmedPng(const std::string& file, int canvasW, int canvasH, int x, int y, int w, int h,
                     const std::function<uint32_t(int, int)>& fn)
{
    writePng(file, w, h, [&](int px, int py) { return fn(x + px, y + py); });
    std::string png = readText(file);
    ASSERT_GT(png.size(), 33u);
    auto chunk = [](const char* type, int a, int b) {
        std::string body = type;
        // PNG integers are big-endian: 960 becomes the bytes 00 00 03 C0.
        for (int v : {a, b})
            for (int shift = 24; shift >= 0; shift -= 8) body += static_cast<char>((v >> shift) & 0xff);
        body += '\0';  // pixels
        // A chunk's checksum covers its type and data but not its length field.
        const uint32_t crc = SDL_crc32(0, body.data(), body.size());
        // The length counts data only: two 4-byte numbers and the unit byte make 9. The explicit
        // size 4 keeps the leading zero bytes in the string.
        std::string out("\0\0\0\x09", 4);
        out += body;
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xff);
        return out;
    };
    // Offset 33 is just past the 8-byte signature and the 25-byte IHDR chunk, which has to stay
    // first.
    png.insert(33, chunk("vpAg", canvasW, canvasH) + chunk("oFFs", x, y));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << png;
}

// Returns ARGB pixels on the full canvas; a file that fails to load or convert gives a default
// FramePixels, which callers detect by its width.
engine::FramePixels readPng(const std::string& file)
{
    engine::FramePixels out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    // A picture the pack trimmed: its pixels on its whole canvas, transparent round them.
    engine::PngLayout layout;
    // Without a layout that agrees with the decoded size, the picture is its own canvas at offset
    // (0, 0).
    if (!engine::readPngLayout(file, layout) || layout.storedWidth != s->w || layout.storedHeight != s->h) {
        layout = engine::PngLayout{s->w, s->h, 0, 0, s->w, s->h};
    }
    out.width = layout.width;
    out.height = layout.height;
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // With a canvas 20 wide and an offset of (3, 2), the first stored row starts at index 2 *
        // 20 + 3 = 43.
        std::copy(row, row + s->w,
                  out.argb.begin() + static_cast<size_t>(layout.storedY + y) * out.width + layout.storedX);
    }
    SDL_FreeSurface(s);
    return out;
}

// The largest difference of the three colour channels, ignoring alpha: 0x102030 against 0x102838
// gives 8.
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

// The box has inclusive edges in pixels from the top left and means something only when count is
// positive. Frames of different sizes give count -1, so they cannot pass for equal.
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
            // The first differing pixel seeds all four edges; otherwise the minimums would be
            // taken against the box's initial values.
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

namespace {

// An offscreen backend of the given size, bound to a director with no scene, every record
// at its launch default.
std::unique_ptr<engine::SdlBackend> bindOffscreen(const std::string& assetRoot, const std::string& writableDir,
                                                  int width, int height, bool plainPictures = false,
                                                  bool glyphNumbers = true)
{
    engine::SdlOptions o;
    o.plainPictures = plainPictures;
    o.glyphNumbers = glyphNumbers;
    o.assetRoot = assetRoot;
    o.writableDir = writableDir;
    o.windowWidth = width;
    o.windowHeight = height;
    o.offscreen = true;
    auto backend = std::make_unique<engine::SdlBackend>(o);
    game::resetToLaunchDefaults();
    // The director gets a raw pointer, so the caller must hold the returned backend for as long as
    // it stays bound.
    engine::Director::getInstance().setBackend(backend.get());
    return backend;
}

}  // namespace

void SdlFixture::open(int width, int height, const std::string& assetRoot, bool plainPictures, bool glyphNumbers)
{
    // Closing first ends the old session while its backend is still bound; bindOffscreen() would
    // rebind the director and close() would then skip game::end().
    close();
    backend_ = bindOffscreen(assetRoot.empty() ? assets_.path : assetRoot, data_.path, width, height, plainPictures,
                             glyphNumbers);
    ASSERT_TRUE(backend_->ok()) << backend_->error();
    // Straight to the backend: the director's view name belongs to the game's launch.
    backend_->createView("xTradavoroPlus");
    ASSERT_TRUE(backend_->hasView()) << backend_->error();
    scene_ = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene_);
}

const engine::FramePixels& SdlFixture::render()
{
    // The capture has to be requested before the frame is drawn. This also advances the game by
    // one frame, unlike renderStill().
    backend_->captureNextFrame();
    game::frame();
    return backend_->capturedFrame();
}

void SdlFixture::close()
{
    engine::Director& d = engine::Director::getInstance();
    // Ends the game only if the director still uses this fixture's backend, so a repeated close,
    // or one after another backend was bound, does nothing to it.
    if (backend_ && d.getBackend() == backend_.get()) game::end();
    scene_ = nullptr;
    backend_.reset();
}

std::string packDir() { return std::string(TRADAVORO_ASSET_DIR) + "/"; }

std::set<std::string> packManifest()
{
    std::set<std::string> names;
    // A missing manifest yields an empty set, which launch() reports as a missing pack.
    std::ifstream in(packDir() + "manifest.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

// ---- the game on the SDL backend ----

void SdlGameFixture::launch(int width, int height, bool plainPictures, bool glyphNumbers)
{
    shutdown();
    ASSERT_FALSE(packManifest().empty()) << "no asset pack at " << packDir() << " (build the assets target)";
    backend_ = bindOffscreen(packDir(), data_.path, width, height, plainPictures, glyphNumbers);
    ASSERT_TRUE(backend_->ok()) << backend_->error();
    game::launch(*backend_);
    ASSERT_TRUE(backend_->hasView()) << backend_->error();
    step();
}

GameVantoria* SdlGameFixture::deal(int stage, long seed, int frames, bool tutorial)
{
    // The seed is set before the match starts, so the deal can be repeated; TearDown() puts it
    // back to -1.
    fixedSeed = seed;
    MenuScene::startMatch(stage, tutorial);
    step(frames);
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    // Relies on the match being the first child of the running scene once the requested frames
    // have run; with no scene or no children the result is null.
    game_ = s && !s->getChildren().empty() ? static_cast<GameVantoria*>(s->getChildren()[0]) : nullptr;
    return game_;
}

void SdlGameFixture::step(int frames)
{
    for (int i = 0; i < frames; ++i) game::frame();
}

const engine::FramePixels& SdlGameFixture::render()
{
    backend_->captureNextFrame();
    game::frame();
    return backend_->capturedFrame();
}

// Draws without game::frame(), so the state does not advance, and returns a copy. Two stills can
// therefore be compared to see the effect of one visibility change.
engine::FramePixels SdlGameFixture::renderStill()
{
    backend_->captureNextFrame();
    engine::Director::getInstance().drawScene();
    return backend_->capturedFrame();
}

// Climbs from the node to the root, showing each ancestor and hiding its siblings, since a hidden
// ancestor would hide the node too. Children of the node keep their own visibility, and every
// changed flag is restored afterwards.
engine::FramePixels SdlGameFixture::renderAlone(engine::Node* keep)
{
    std::vector<std::pair<engine::Node*, bool>> saved;
    for (engine::Node* n = keep; n; n = n->getParent()) {
        saved.emplace_back(n, n->isVisible());
        n->setVisible(true);
        engine::Node* parent = n->getParent();
        if (!parent) break;
        for (engine::Node* sibling : parent->getChildren()) {
            if (sibling == n) continue;
            saved.emplace_back(sibling, sibling->isVisible());
            sibling->setVisible(false);
        }
    }
    // Drawn with the frame update stopped, so nothing moves between this and the full frame.
    engine::FramePixels frame = renderStill();
    for (auto& kv : saved) kv.first->setVisible(kv.second);
    return frame;
}

void SdlGameFixture::shutdown()
{
    engine::Director& d = engine::Director::getInstance();
    if (backend_ && d.getBackend() == backend_.get()) game::end();
    backend_.reset();
    game_ = nullptr;
}

void SdlGameFixture::TearDown()
{
    shutdown();
    // These are globals shared by all tests in the process, so a seed or tutorial flag left set
    // would carry into the next one.
    fixedSeed = -1;
    tutorialOn = false;
}

// ---- where sprites land ----

engine::Vec2 worldPosition(const engine::Node* n)
{
    std::vector<const engine::Node*> chain;
    for (; n; n = n->getParent()) chain.push_back(n);
    float x = 0, y = 0, sx = 1, sy = 1;
    // Runs from the root down, scaling each position by its ancestors' scales before adding the
    // node's own. A parent at x 100 with scale 2 and a child at x 10 give 120.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        x += (*it)->getPositionX() * sx;
        y += (*it)->getPositionY() * sy;
        sx *= (*it)->getScaleX();
        sy *= (*it)->getScaleY();
    }
    return {x, y};
}

Placement placementOf(const engine::Sprite* s)
{
    float sx = 1, sy = 1;
    for (const engine::Node* n = s; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    const engine::Vec2 at = worldPosition(s);
    Placement p;
    p.texture = s->getTextureRect();
    p.width = p.texture.width * sx;
    p.height = p.texture.height * sy;
    // The anchor is a fraction of the scaled size: a sprite 100 wide at x 480 with anchor 0.5
    // starts at 430.
    p.left = at.x - s->getAnchorPoint().x * p.width;
    p.bottom = at.y - s->getAnchorPoint().y * p.height;
    p.flipX = s->isFlippedX();
    return p;
}

// Averages the colour distance between the frame and the picture as the placement would draw it.
// The mirrored flag tests the opposite horizontal orientation. Nothing to sample leaves the
// default result, so callers check samples as well as mean.
PictureMatch comparePicture(const engine::FramePixels& frame, const engine::FramePixels& picture,
                            const Placement& p, bool mirrored)
{
    PictureMatch m;
    if (frame.width == 0 || picture.width == 0 || p.width <= 0 || p.height <= 0) return m;
    const float toPxX = frame.width / 960.0f, toPxY = frame.height / 640.0f;
    // Two pixels are left out at each edge, where rounding and filtering mix in the background. At
    // scale 1, left 100.3 and width 50 sample columns 103 to 147.
    const int x0 = std::max(0, static_cast<int>(std::ceil(p.left * toPxX)) + 2);
    const int x1 = std::min(frame.width, static_cast<int>(std::floor((p.left + p.width) * toPxX)) - 2);
    // Flips y: bottom 100 and height 200 put the top edge at row 640 - 300 = 340, so sampling
    // starts at 342.
    const int y0 = std::max(0, static_cast<int>(std::ceil((640 - p.bottom - p.height) * toPxY)) + 2);
    const int y1 = std::min(frame.height, static_cast<int>(std::floor((640 - p.bottom) * toPxY)) - 2);
    double sum = 0;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Samples at the pixel's centre, converted back to 960 x 640 coordinates.
            const float dx = (px + 0.5f) / toPxX, dy = 640 - (py + 0.5f) / toPxY;
            float u = (dx - p.left) / p.width;
            const float v = (p.bottom + p.height - dy) / p.height;
            // A flipped sprite compared as mirrored reads the picture unflipped, because the two
            // reversals cancel.
            if (p.flipX != mirrored) u = 1 - u;
            const int tx = std::clamp(static_cast<int>(p.texture.x + u * p.texture.width), 0, picture.width - 1);
            const int ty = std::clamp(static_cast<int>(p.texture.y + v * p.texture.height), 0, picture.height - 1);
            const uint32_t c = picture.at(tx, ty);
            const int a = alpha(c);
            // Blends the texel over black, so the frame should show the sprite alone on black, as
            // from renderAlone(). Red 200 at alpha 128 becomes 100.
            const uint32_t over = 0xff000000u | ((red(c) * a / 255) << 16) | ((green(c) * a / 255) << 8) |
                                  (blue(c) * a / 255);
            sum += colourDistance(frame.at(px, py), over);
            ++m.samples;
        }
    }
    if (m.samples) m.mean = sum / m.samples;
    return m;
}

}  // namespace desktoptest
