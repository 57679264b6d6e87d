/*
 * Exercises the scene tree through the Director: drawing order and placement, shared textures,
 * touch dispatch, scene switches and label text. Each test starts with an empty running scene on a
 * headless backend, hangs nodes into it, and then either runs mainLoop and reads the quads
 * recorded for that frame, or calls dispatchTouch and reads what the listeners noted. Texture
 * counts and label revisions are read directly, with no frame in between. The Director is one
 * object shared by all tests, so the fixture ends it before and after each of them.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/SlotPool.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"
#include "tests/harness/CountingNew.h"
#include "tests/harness/GameHarness.h"

using engine::Director;
using engine::TouchPhase;

class SceneGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left running before the new backend and scene go in.
        Director::getInstance().end();
        Director::getInstance().setBackend(&backend);
        backend.recordQuads = true;
        scene = engine::Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        // The scene goes first, while the backend its sprites got their textures from is still
        // set. The pointer is then cleared because the backend is a member of the fixture and dies
        // with it.
        Director::getInstance().end();
        Director::getInstance().setBackend(nullptr);
    }
    engine::HeadlessBackend backend{"/tmp/"};
    // Handed to the Director by runWithScene; the tests never delete it. A test that switches
    // scenes points it at the new one.
    engine::Scene* scene = nullptr;
};

// The first frame draws b (z 1), then a and c (both z 5, a added first). The hidden sprite has the
// lowest z and would come first if it were drawn; its child is visible itself but goes with it.
TEST_F(SceneGraph, DrawsVisibleNodesByZThenArrivalAndSkipsHiddenSubtrees)
{
    auto* a = engine::Sprite::create("a.png");
    auto* b = engine::Sprite::create("b.png");
    auto* c = engine::Sprite::create("c.png");
    auto* hidden = engine::Sprite::create("hidden.png");
    auto* under = engine::Sprite::create("under.png");
    scene->addChild(a, 5);
    scene->addChild(b, 1);
    scene->addChild(c, 5);
    scene->addChild(hidden, 0);
    hidden->addChild(under);
    hidden->setVisible(false);
    Director::getInstance().mainLoop();
    ASSERT_EQ(backend.lastFrameSprites.size(), 3u);
    EXPECT_EQ(backend.lastFrameSprites[0].x, b->getPositionX() - 32);

    // Raising b above the others re-sorts it; equal z keeps the order of arrival.
    b->setLocalZOrder(9);
    // The order is now a, c, b. Moving a to 100 tells its quad from the others, which still sit at
    // 0 and so have their left edge at -32.
    a->setPosition(100, 0);
    Director::getInstance().mainLoop();
    ASSERT_EQ(backend.lastFrameSprites.size(), 3u);
    EXPECT_FLOAT_EQ(backend.lastFrameSprites[0].x, 100 - 32);
    EXPECT_FLOAT_EQ(backend.lastFrameSprites[1].x, -32);
}

TEST_F(SceneGraph, QuadFollowsAnchorScaleAndParentPosition)
{
    auto* parent = new engine::Layer();
    scene->addChild(parent);
    parent->setPosition(-100, -50);
    auto* s = engine::Sprite::create("s.png");
    s->setAnchorPoint(0.5f, 0.125f);
    s->setScale(2);
    s->setFlippedX(true);
    s->setPosition(300, 200);
    parent->addChild(s);
    Director::getInstance().mainLoop();
    ASSERT_EQ(backend.lastFrameSprites.size(), 1u);
    const auto& q = backend.lastFrameSprites[0];
    EXPECT_FLOAT_EQ(q.width, 128);
    // The parent's -100, -50 and the sprite's 300, 200 add up to 200, 150. The 64 pixel picture at
    // scale 2 is 128 wide, so anchor 0.5 takes off 64 across and 0.125 takes off 16 in y. The flip
    // moves nothing.
    EXPECT_FLOAT_EQ(q.x, 200 - 64);
    EXPECT_FLOAT_EQ(q.y, 150 - 16);
    EXPECT_TRUE(q.flipX);
}

TEST_F(SceneGraph, TexturesAreSharedAndDroppedWhenUnused)
{
    auto* a = engine::Sprite::create("same.png");
    auto* b = engine::Sprite::create("same.png");
    scene->addChild(a);
    scene->addChild(b);
    EXPECT_EQ(backend.liveTextures, 1);
    // b still uses the picture, so the sweep that follows must leave it loaded; only once b is
    // gone too does the count fall to 0.
    scene->removeChild(a);
    Director::getInstance().removeUnusedTextures();
    EXPECT_EQ(backend.liveTextures, 1);
    scene->removeChild(b);
    Director::getInstance().removeUnusedTextures();
    EXPECT_EQ(backend.liveTextures, 0);
    EXPECT_FALSE(Director::getInstance().getTextureCache().contains("same.png"));

    // Asked for again, the freed picture is loaded again; a sharing copy takes the same one
    // and keeps it alive after the sprite it was copied from.
    auto* c = engine::Sprite::create("same.png");
    scene->addChild(c);
    EXPECT_EQ(backend.liveTextures, 1);
    EXPECT_TRUE(c->hasTexture());
    auto* d = engine::Sprite::createSharing(*c);
    d->setTextureRect({0, 0, 8, 8});
    scene->addChild(d);
    EXPECT_EQ(backend.liveTextures, 1);
    EXPECT_EQ(d->getFile(), "same.png");
    auto* e = engine::Sprite::createSharing(*d);  // the whole picture, not d's rectangle
    scene->addChild(e);
    EXPECT_FLOAT_EQ(e->getContentSize().x, c->getContentSize().x);
    // With c and d gone, e is the last holder, although it was copied from d and not from the
    // sprite that loaded the picture.
    scene->removeChild(c);
    scene->removeChild(d);
    Director::getInstance().removeUnusedTextures();
    EXPECT_EQ(backend.liveTextures, 1);
    EXPECT_TRUE(e->hasTexture());
    scene->removeChild(e);
    Director::getInstance().removeUnusedTextures();
    EXPECT_EQ(backend.liveTextures, 0);
}

// The upper layer is asked first and claims only touches that begin right of x = 100. At 200 it
// claims, so the lower one hears nothing and the move and end go to the upper alone. At 50 it
// declines, the lower one claims, and the end goes there.
TEST_F(SceneGraph, SwallowedTouchGoesOnlyToTheClaimingListener)
{
    std::vector<std::string> log;
    auto* lower = new engine::Layer();
    auto* upper = new engine::Layer();
    scene->addChild(lower);
    scene->addChild(upper);
    engine::TouchListener l1, l2;
    l1.onTouchBegan = [&](const engine::Touch&) { log.push_back("lower began"); return true; };
    l1.onTouchEnded = [&](const engine::Touch&) { log.push_back("lower ended"); };
    l2.onTouchBegan = [&](const engine::Touch& t) { log.push_back("upper began"); return t.location.x > 100; };
    l2.onTouchMoved = [&](const engine::Touch& t) { log.push_back("upper moved " + std::to_string(int(t.location.x))); };
    l2.onTouchEnded = [&](const engine::Touch&) { log.push_back("upper ended"); };
    Director::getInstance().addTouchListener(lower, l1);
    Director::getInstance().addTouchListener(upper, l2);

    Director::getInstance().dispatchTouch(TouchPhase::Began, 0, 200, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Moved, 0, 210, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 0, 210, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Began, 0, 50, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 0, 50, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"upper began", "upper moved 210", "upper ended", "upper began",
                                             "lower began", "lower ended"}));
}

TEST_F(SceneGraph, LabelKeepsItsBufferWhenRelabelled)
{
    auto* l = engine::Label::createWithTTF("0", "fonts/arial.ttf", 20);
    scene->addChild(l);
    const unsigned r = l->getRevision();
    // The same data pointer after the change shows that the new text was written into the buffer
    // the label already had.
    const char* buffer = l->getString().data();
    l->setFormat("%d", 123456789);
    EXPECT_EQ(l->getString(), "123456789");
    EXPECT_EQ(l->getString().data(), buffer);
    EXPECT_NE(l->getRevision(), r);
    const unsigned r2 = l->getRevision();
    l->setString("123456789");
    EXPECT_EQ(l->getRevision(), r2) << "same text: nothing to re-render";
}

// Labels reuse the memory and text buffers of dropped ones: a new label must start as new,
// whatever the one before it in that memory showed, and a screen's worth of them made again
// takes nothing from the heap.
TEST_F(SceneGraph, ALabelMadeInADroppedOnesPlaceStartsAsNew)
{
    // The two lengths alternate, so both a short text and one far too long for a string's usual
    // inline storage are among the dropped labels.
    const std::string texts[2] = {"0", std::string(90, 'x')};
    const auto makeAndDrop = [&](int n) {
        std::vector<engine::Label*> made;
        // Reserving up front keeps the list to a single allocation, the one the limit below allows
        // for.
        made.reserve(n);
        for (int i = 0; i < n; ++i) {
            auto* l = engine::Label::createWithTTF(texts[i % 2], "fonts/arial.ttf", 20);
            l->setColor({200, 10, 10});
            l->setInteger(7);
            scene->addChild(l);
            made.push_back(l);
        }
        // Removal waits until all n labels exist, so n of them are alive at once and none can
        // reuse the place of another from the same run.
        for (engine::Label* l : made) scene->removeChild(l);
    };
    // The first run is not counted: it takes the memory and buffers that the second is expected to
    // find again.
    makeAndDrop(40);

    // The counter is reset and switched on only around the second run, which keeps the rest of the
    // test out of the count.
    alloccount::allocations = 0;
    alloccount::counting = true;
    makeAndDrop(40);
    alloccount::counting = false;
#ifndef TRADAVORO_PLAIN_NODE_HEAP
    EXPECT_LE(alloccount::allocations.load(), 1) << "labels made again allocated (the one is the test's list)";
#endif

    for (const char* text : {"", "ab", "7"}) {
        auto* l = engine::Label::createWithTTF(text, "fonts/arial.ttf", 11);
        scene->addChild(l);
        EXPECT_EQ(l->getString(), text);
        EXPECT_EQ(l->getFontSize(), 11);
        // The dropped labels had been recoloured and rewritten, so a revision of 1 and a red of
        // 255 show that neither was carried over.
        EXPECT_EQ(l->getRevision(), 1u);
        EXPECT_EQ(l->getColor().r, 255);
        l->setInteger(7);  // a kept "shows 7" of the dropped label would leave the text unwritten
        EXPECT_EQ(l->getString(), "7");
        const char* buffer = l->getString().data();
        l->setFormat("%s", std::string(90, 'y').c_str());
        EXPECT_EQ(l->getString().data(), buffer) << "room for 96 characters reserved";
        scene->removeChild(l);
    }
}

TEST_F(SceneGraph, MissingPictureIsRecordedAndDrawsNothing)
{
    // The asset directory does not exist, so the picture cannot be found.
    engine::HeadlessBackend withAssets("/tmp/", "/nonexistent-assets");
    withAssets.walkTree = true;
    Director::getInstance().setBackend(&withAssets);
    auto* s = engine::Sprite::create("grp/nothing.png");
    scene->addChild(s);
    Director::getInstance().mainLoop();
    EXPECT_EQ(withAssets.missingPictures.count("grp/nothing.png"), 1u);
    EXPECT_EQ(withAssets.spritesDrawn, 0);
    // This backend is a local and is gone before TearDown runs, so the sprite made on it is
    // removed first and the Director is then pointed back at the fixture's.
    scene->removeChild(s);
    Director::getInstance().setBackend(&backend);
}

// One listener claims both touches, so the claims have to be kept by touch id. The second end for
// id 1 finds no open touch and must log nothing.
TEST_F(SceneGraph, EachFingerKeepsItsOwnTouch)
{
    auto* layer = new engine::Layer();
    scene->addChild(layer);
    std::vector<std::string> log;
    engine::TouchListener l;
    l.onTouchBegan = [](const engine::Touch&) { return true; };
    l.onTouchEnded = [&](const engine::Touch& t) { log.push_back("ended " + std::to_string(t.id)); };
    Director::getInstance().addTouchListener(layer, l);
    Director::getInstance().dispatchTouch(TouchPhase::Began, 1, 10, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Began, 2, 20, 20);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 1, 10, 10);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 2, 20, 20);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 1, 10, 10);  // already ended
    EXPECT_EQ(log, (std::vector<std::string>{"ended 1", "ended 2"}));
}

TEST_F(SceneGraph, HandlerRegisteringListenersWhileRunningIsSafe)
{
    auto* layer = new engine::Layer();
    scene->addChild(layer);
    int ended = 0;
    engine::TouchListener l;
    // The list may move while the dispatcher is inside this call, so a reference into it held
    // across the call would dangle. The added listeners have no callbacks set.
    l.onTouchBegan = [&](const engine::Touch&) {
        // Enough new listeners to make the list move its storage mid-call.
        for (int i = 0; i < 64; ++i) Director::getInstance().addTouchListener(layer, engine::TouchListener{});
        return true;
    };
    l.onTouchEnded = [&](const engine::Touch&) { ++ended; };
    Director::getInstance().addTouchListener(layer, l);
    Director::getInstance().dispatchTouch(TouchPhase::Began, 0, 1, 1);
    Director::getInstance().dispatchTouch(TouchPhase::Ended, 0, 1, 1);
    // The end still reaches the listener that claimed the touch, exactly once, although 64 others
    // have joined the list since.
    EXPECT_EQ(ended, 1);
}

TEST_F(SceneGraph, ATouchAfterASceneSwitchReachesTheNewScene)
{
    auto* next = engine::Scene::create();
    auto* layer = new engine::Layer();
    next->addChild(layer);
    bool got = false;
    engine::TouchListener l;
    l.onTouchBegan = [&](const engine::Touch&) { return got = true; };
    Director::getInstance().addTouchListener(layer, l);
    // No mainLoop runs between the switch and the touch, so the touch must find the new scene
    // without waiting for a frame.
    Director::getInstance().replaceScene(next);
    Director::getInstance().dispatchTouch(TouchPhase::Began, 0, 1, 1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    EXPECT_TRUE(got);
    scene = next;
}

TEST_F(SceneGraph, RefusesCyclesAndReplacingTheRunningSceneWithItself)
{
    auto* a = new engine::Layer();
    auto* b = new engine::Layer();
    scene->addChild(a);
    a->addChild(b);
    b->addChild(a);  // would make a its own ancestor
    a->addChild(a);
    EXPECT_EQ(a->getParent(), scene);
    // Neither refused call may leave a trace: b is still the one child of a, and a was not added
    // to itself.
    EXPECT_TRUE(a->getChildren().size() == 1 && a->getChildren()[0] == b);
    Director::getInstance().replaceScene(scene);
    // A frame runs so that a switch put off until then would show up in the checks below.
    Director::getInstance().mainLoop();
    EXPECT_EQ(Director::getInstance().getRunningScene(), scene);
    EXPECT_EQ(a->getParent(), scene) << "the running scene was not torn down";
}

TEST_F(SceneGraph, IntegerLabelIsRelabelledOnlyWhenTheValueChanges)
{
    auto* l = engine::Label::createWithTTF("0", "fonts/arial.ttf", 20);
    scene->addChild(l);
    // The first value matches the text the label starts with. The smallest int is written as a
    // subtraction because 2147483648 does not fit in an int before the minus is applied.
    const int values[] = {0, -2147483647 - 1, 2147483647, 42};
    for (int v : values) {
        l->setInteger(v);
        EXPECT_EQ(l->getString(), std::to_string(v));
        const unsigned r = l->getRevision();
        l->setInteger(v);
        EXPECT_EQ(l->getRevision(), r);
    }
    // Another text in between: the same value is written again.
    l->setString("---");
    // 42 was also the last number set, so a label that kept remembering it through setString would
    // skip the write and go on showing the dashes.
    l->setInteger(42);
    EXPECT_EQ(l->getString(), "42");
}
