/*
 * Runs the game without a screen for tests. A headless backend over a writable directory is given
 * to the Director, boot launches the game on it and runs the first frame, and later frames run
 * when a test calls step or tap. Touches enter through the host calls, and the scene tree is then
 * searched for the sprites and labels that resulted.
 */
#include "tests/harness/GameHarness.h"

#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

#include "app/HostApi.h"
#include "engine/Layer.h"

using engine::Director;

std::string makeTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tradavoro-test-XXXXXX";
    char* made = mkdtemp(tmpl.data());
    return std::string(made ? made : "/tmp") + "/";
}

// FTW_DEPTH visits a directory after its contents, since remove needs it empty; FTW_PHYS removes
// links themselves without following them.
void removeTree(const std::string& dir)
{
    nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}

GameHarness::GameHarness(const std::string& assetRoot)
    : dir_(makeTempDir()), backend_(new engine::HeadlessBackend(dir_, assetRoot))
{
    game::resetToLaunchDefaults();
    Director::getInstance().setBackend(backend_);
}

GameHarness::GameHarness(const std::string& assetRoot, const std::string& writableDir)
    : dir_(writableDir), ownsDir_(false), backend_(new engine::HeadlessBackend(dir_, assetRoot))
{
    game::resetToLaunchDefaults();
    Director::getInstance().setBackend(backend_);
}

// The game ends while its backend still exists. A directory supplied by the caller is kept, so its
// files outlast the harness.
GameHarness::~GameHarness()
{
    game::end();
    delete backend_;
    if (ownsDir_) removeTree(dir_);
}

void GameHarness::boot()
{
    game::launch(*backend_);
    step();
}

void GameHarness::step(int frames)
{
    for (int i = 0; i < frames; ++i) game::frame();
}

void GameHarness::touch(engine::TouchPhase phase, float x, float y)
{
    game::touch(phase, 0, x, y);
}

// Takes two frames: the game runs one with the finger down before the release arrives.
void GameHarness::tap(float x, float y)
{
    touch(engine::TouchPhase::Began, x, y);
    step();
    touch(engine::TouchPhase::Ended, x, y);
    step();
}

namespace {
// Visits a parent before its children, so the searches below return nodes in tree order; a null
// scene gives an empty result.
template <class F>
void walk(const engine::Node* node, F&& f)
{
    if (!node) return;
    f(node);
    for (const engine::Node* c : node->getChildren()) walk(c, f);
}
}  // namespace

// One hidden ancestor hides the node, whatever its own flag says.
bool GameHarness::shown(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

std::vector<engine::Sprite*> GameHarness::spritesByPicture(const std::string& file) const
{
    std::vector<engine::Sprite*> out;
    walk(scene(), [&](const engine::Node* n) {
        auto* s = dynamic_cast<const engine::Sprite*>(n);
        if (s && s->getFile() == file) out.push_back(const_cast<engine::Sprite*>(s));
    });
    return out;
}

std::vector<engine::Sprite*> GameHarness::visibleSpritesByPicture(const std::string& file) const
{
    std::vector<engine::Sprite*> out;
    for (engine::Sprite* s : spritesByPicture(file))
        if (shown(s)) out.push_back(s);
    return out;
}

std::vector<const engine::Label*> GameHarness::labels() const
{
    std::vector<const engine::Label*> out;
    walk(scene(), [&](const engine::Node* n) {
        if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l);
    });
    return out;
}
