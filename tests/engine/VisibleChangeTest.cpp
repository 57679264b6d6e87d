// Every setter that changes what a node draws marks the change; setting what is already
// there marks nothing, so a still scene stays unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace {

using engine::visibleChange;

// The mark is one global flag that the setters only raise, so the test lowers it before each step.
// Every case runs twice: the first call must raise the flag, the second, with the same value, must
// not.
TEST(VisibleChange, ChangesMarkAndRepeatsDoNot)
{
    engine::Director& d = engine::Director::getInstance();
    d.end();
    engine::Scene* scene = engine::Scene::create();
    d.runWithScene(scene);
    engine::Sprite* s = engine::Sprite::create("grp/none.png");
    engine::Label* l = engine::Label::createWithTTF("12", "font.ttf", 11);
    scene->addChild(s);
    scene->addChild(l);

    // The cases share s and l and build on each other, so each needs a value that differs from
    // what the earlier ones left: scale 2 is followed by 3 for x and 4 for y. From the "hidden"
    // case on s stays hidden, and its setters must still mark.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"position", [&] { s->setPosition(3, 4); }},
        {"anchor", [&] { s->setAnchorPoint(0, 1); }},
        {"scale", [&] { s->setScale(2); }},
        {"scale x", [&] { s->setScaleX(3); }},
        {"scale y", [&] { s->setScaleY(4); }},
        {"hidden", [&] { s->setVisible(false); }},
        {"colour", [&] { s->setColor({1, 2, 3}); }},
        {"opacity", [&] { s->setOpacity(7); }},
        {"z order", [&] { s->setLocalZOrder(5); }},
        {"texture rectangle", [&] { s->setTextureRect({1, 1, 2, 2}); }},
        {"flip", [&] { s->setFlippedX(true); }},
        {"text", [&] { l->setString("13"); }},
        {"number", [&] { l->setInteger(14); }},
        {"text colour", [&] { l->setTextColor({9, 9, 9}); }},
    };
    for (const auto& c : cases) {
        visibleChange = false;
        c.change();
        EXPECT_TRUE(visibleChange) << c.what;
        visibleChange = false;
        c.change();
        EXPECT_FALSE(visibleChange) << c.what << " again";
    }

    visibleChange = false;
    engine::Sprite* child = engine::Sprite::create("grp/none.png");
    EXPECT_FALSE(visibleChange) << "a node not yet in the tree";
    scene->addChild(child);
    EXPECT_TRUE(visibleChange) << "added";
    visibleChange = false;
    scene->removeChild(child);
    EXPECT_TRUE(visibleChange) << "removed";
    visibleChange = false;
    // The flag is read only after a frame, so the switch may mark it either at the call or when
    // the frame runs.
    d.replaceScene(engine::Scene::create());
    d.mainLoop();
    EXPECT_TRUE(visibleChange) << "another scene";
    d.end();
}

// Checks that keep an answer while no watched node was shown, hidden or destroyed rely on
// each of those moving the count, and on nothing else being needed to notice them.
TEST(VisibleChange, ShownCountMovesWithEveryWatchedNodeShownHiddenWatchedOrDestroyed)
{
    engine::Director& d = engine::Director::getInstance();
    d.end();
    engine::Scene* scene = engine::Scene::create();
    d.runWithScene(scene);
    engine::Sprite* s = engine::Sprite::create("grp/none.png");
    scene->addChild(s);
    engine::Sprite* other = engine::Sprite::create("grp/none.png");
    scene->addChild(other);

    // The count is compared only for having moved, not by how much.
    unsigned long long before = engine::shownChanges;
    s->watchShown();
    EXPECT_NE(engine::shownChanges, before) << "watched";
    before = engine::shownChanges;
    // This sprite was never watched, so hiding it must leave the count alone.
    other->setVisible(false);
    EXPECT_EQ(engine::shownChanges, before) << "a node nobody watches hidden";
    s->setVisible(false);
    EXPECT_NE(engine::shownChanges, before) << "hidden";
    before = engine::shownChanges;
    // Neither a repeated hide nor a move changes whether the node is shown.
    s->setVisible(false);
    s->setPosition(5, 6);
    EXPECT_EQ(engine::shownChanges, before) << "hidden again, or moved";
    s->setVisible(true);
    EXPECT_NE(engine::shownChanges, before) << "shown";
    engine::Sprite* made = engine::Sprite::create("grp/none.png");
    scene->addChild(made);
    made->watchShown();
    // Taken after watchShown, which moves the count itself, so only the removal can account for
    // the difference.
    before = engine::shownChanges;
    scene->removeChild(made);
    EXPECT_NE(engine::shownChanges, before) << "destroyed";
    d.end();
}

}  // namespace
