// Child lists stay ordered by z, then by arrival, whatever mix of appends, z changes and
// removals happens between two frames; removals destroy at once and in the caller's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"

namespace {

// A node that notes its destruction.
class Tracked : public engine::Node {
public:
    Tracked(int id, std::vector<int>* log) : id(id), log_(log) {}
    ~Tracked() override
    {
        if (log_) log_->push_back(id);
    }
    const int id;

private:
    std::vector<int>* log_;
};

struct Model {
    Tracked* node;
    int z;
    int arrival;
};

std::vector<Tracked*> expectedOrder(std::vector<Model> m)
{
    std::stable_sort(m.begin(), m.end(), [](const Model& a, const Model& b) { return a.z < b.z; });
    std::vector<Tracked*> out;
    for (const Model& e : m) out.push_back(e.node);
    return out;
}

std::vector<Tracked*> actualOrder(engine::Node& parent)
{
    parent.sortChildrenIfNeeded();
    std::vector<Tracked*> out;
    for (engine::Node* c : parent.getChildren()) out.push_back(static_cast<Tracked*>(c));
    return out;
}

TEST(ChildOrder, MatchesAStableSortAfterAnyMixOfChanges)
{
    // Per round: how many appends, z changes and removals happen before the list is read, and
    // whether the appends spread their z far wider than the list is long. Long lists are
    // sorted otherwise than short ones, and a narrow z range otherwise than a wide one.
    struct Mix {
        int appends, zChanges, removals;
        bool wide = false;
    };
    const Mix mixes[] = {{40, 0, 0},  {1, 0, 0},        {0, 1, 0},        {0, 2, 0},       {0, 0, 1},
                         {3, 1, 2},   {0, 12, 0},       {5, 5, 5},        {300, 0, 0, true}, {300, 2, 9},
                         {200, 0, 40}, {260, 3, 0, true}};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        engine::Layer parent;
        std::vector<Model> model;
        int id = 0;
        for (int round = 0; round < 30; ++round) {
            const Mix& mix = mixes[(seed + round) % (sizeof mixes / sizeof mixes[0])];
            for (int k = 0; k < mix.appends; ++k) {
                // Mostly in order, sometimes far behind, often equal.
                int z = rng() % 4 ? id / 8 : static_cast<int>(rng() % 10) - 3;
                if (mix.wide) z = static_cast<int>(rng() % 3) * 1000000 - 1000000 + static_cast<int>(rng() % 2000);
                auto* n = new Tracked(id, nullptr);
                parent.addChild(n, z);
                model.push_back({n, z, id++});
            }
            for (int k = 0; k < mix.zChanges && !model.empty(); ++k) {
                Model& e = model[rng() % model.size()];
                e.z = static_cast<int>(rng() % 12) - 4;
                e.node->setLocalZOrder(e.z);
            }
            for (int k = 0; k < mix.removals && !model.empty(); ++k) {
                const size_t i = rng() % model.size();
                parent.removeChild(model[i].node);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            }
            ASSERT_EQ(actualOrder(parent), expectedOrder(model)) << "seed " << seed << " round " << round;
        }
    }
}

TEST(ChildOrder, RemovalsDestroyAtOnceInTheCallersOrderAndTheRestGoWithTheParent)
{
    std::vector<int> log;
    std::vector<Tracked*> nodes;
    {
        engine::Layer parent;
        for (int i = 0; i < 10; ++i) {
            nodes.push_back(new Tracked(i, &log));
            parent.addChild(nodes.back(), 9 - i);  // every append out of order
        }
        parent.sortChildrenIfNeeded();
        for (int i : {7, 2, 9, 0}) parent.removeChild(nodes[static_cast<size_t>(i)]);
        EXPECT_EQ(log, (std::vector<int>{7, 2, 9, 0}));
        // Removing a node twice, or one that is not a child, changes nothing.
        engine::Layer other;
        parent.removeChild(nodes[3]);
        parent.removeChild(&other);
        EXPECT_EQ(log, (std::vector<int>{7, 2, 9, 0, 3}));
        std::vector<int> left;
        for (engine::Node* c : parent.getChildren()) left.push_back(static_cast<Tracked*>(c)->id);
        EXPECT_EQ(left, (std::vector<int>{8, 6, 5, 4, 1}));
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<int>{8, 6, 5, 4, 1}));
}

// A running scene on a backend that keeps the quads of the last frame.
class DrawnChildOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.recordQuads = true;
        d.end();
        d.setBackend(&backend);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override
    {
        d.end();
        d.setBackend(nullptr);
    }
    engine::HeadlessBackend backend{"/tmp/"};
    engine::Director& d = engine::Director::getInstance();
    engine::Scene* scene = nullptr;
};

// The walk a drawing backend gets follows the same order, also right after removals.
TEST_F(DrawnChildOrder, FollowsZAfterRemovals)
{
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 6; ++i) {
        sprites.push_back(engine::Sprite::create("p.png"));
        sprites.back()->setPosition(static_cast<float>(100 * i), 0);
        scene->addChild(sprites.back(), i % 2 ? -i : i);  // z 0, -1, 2, -3, 4, -5
    }
    scene->removeChild(sprites[2]);
    sprites[5]->setLocalZOrder(3);
    d.mainLoop();
    std::vector<float> xs;
    for (const engine::SpriteQuad& q : backend.lastFrameSprites) xs.push_back(q.x + 32);
    EXPECT_EQ(xs, (std::vector<float>{300, 100, 0, 500, 400}));
}

// Hidden children are passed over by the parent's record of which are shown: after any mix
// of appends, z changes, removals and shows and hides, a frame draws exactly the shown ones,
// in order.
TEST_F(DrawnChildOrder, DrawsTheShownThroughAnyMixOfChanges)
{
    struct Entry {
        engine::Sprite* sprite;
        int z;
        bool shown;
    };
    std::vector<Entry> model;
    std::mt19937 rng(7);
    int id = 0;
    for (int round = 0; round < 60; ++round) {
        for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
            auto* s = engine::Sprite::create("p.png");
            s->setPosition(static_cast<float>(id++), 0);  // the position names the sprite
            const bool shown = rng() % 3 != 0;
            s->setVisible(shown);
            const int z = static_cast<int>(rng() % 9) - 3;
            scene->addChild(s, z);
            model.push_back({s, z, shown});
        }
        for (int k = static_cast<int>(rng() % 4); k > 0 && !model.empty(); --k) {
            Entry& e = model[rng() % model.size()];
            e.shown = !e.shown;
            e.sprite->setVisible(e.shown);
        }
        if (rng() % 2 && !model.empty()) {
            Entry& e = model[rng() % model.size()];
            e.z = static_cast<int>(rng() % 9) - 3;
            e.sprite->setLocalZOrder(e.z);
        }
        if (rng() % 3 == 0 && !model.empty()) {
            const size_t i = rng() % model.size();
            scene->removeChild(model[i].sprite);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        }
        d.mainLoop();
        std::vector<Entry> order = model;
        std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
        std::vector<float> expected, drawn;
        for (const Entry& e : order)
            if (e.shown) expected.push_back(e.sprite->getPositionX());
        for (const engine::SpriteQuad& q : backend.lastFrameSprites) drawn.push_back(q.x + 32);
        ASSERT_EQ(drawn, expected) << "round " << round;
    }
}

}  // namespace
