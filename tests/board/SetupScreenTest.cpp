// The built match screen: what starts visible, the fonts, the pictures the set-up asks for,
// and whether the asset pack has them.
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/board/BoardFixture.h"

namespace {

class SetupScreenTest : public BoardFixture {
protected:
    // Nodes a freshly dealt match shows; every other node of the layer must be hidden.
    std::set<const engine::Node*> expectedVisible() const
    {
        std::set<const engine::Node*> v{game->boardPic, game->turnPanel, game->prologuePic, game->statusLabel[2],
                                        game->jewelLabel, game->statusPlates};
        for (const PlayerState& p : vantplayer) {
            v.insert(p.portrait);
            v.insert(p.pieceSprite[p.spriteSet]);
        }
        for (int k = 1; k <= 10; ++k) v.insert(mapblock[k].stepMarker[k - 1]);
        for (int b : storeBlocks()) {
            const BlockState& blk = mapblock[b];
            const int level = blk.storeLevel;
            if (level < 6) v.insert(blk.flipped ? blk.buildingMirror[blk.owner] : blk.building[blk.owner]);
            else v.insert(blk.flipped ? blk.franchiseMirror[level - 6] : blk.franchise[level - 6]);
            v.insert(blk.baseTile[blk.owner]);
        }
        return v;
    }
};

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

TEST_F(SetupScreenTest, OnlyTheListedNodesStartVisible)
{
    for (auto [stage, tutorial] : {std::pair{1, false}, std::pair{10, false}, std::pair{1, true}}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage << " tutorial " << tutorial);
        ASSERT_NE(build(stage, tutorial), nullptr);
        const std::set<const engine::Node*> expected = expectedVisible();
        std::set<const engine::Node*> visible;
        for (const engine::Node* n : game->getChildren())
            if (n->isVisible()) visible.insert(n);
        EXPECT_EQ(visible, expected);
        EXPECT_EQ(game->statusLabel[2]->getString(), stage == 1 ? "2000" : "15000");
        EXPECT_EQ(game->jewelLabel->getString(), "200");
    }
}

TEST_F(SetupScreenTest, EveryHandleIsBuiltAndEveryLabelUsesTheGameFont)
{
    start(3, true);
    std::size_t labels = 0;
    for (const engine::Node* n : game->getChildren()) {
        if (auto* l = dynamic_cast<const engine::Label*>(n)) {
            ++labels;
            EXPECT_EQ(l->getFontFile(), "fonts/arial.ttf");
        }
        EXPECT_EQ(n->getChildren().size(), 0u) << "everything is a direct child of the match layer";
    }
    // 8 panel, 6 information, 2 profit, chamber, salary, card count, 9 status, 2 reward, 2 jewel,
    // 2 cash, 16 rising-text labels, 4 per block, the pace on the pause panel, a refusal's reason,
    // the 4 lines of the card of the block in question, the spin table's goal and jewels, the 4
    // lines of the duel's stake, how the match ended, the 3 under the slider and the store a
    // forced sale sells.
    EXPECT_EQ(labels, 8u + 6 + 2 + 1 + 2 + 9 + 2 + 2 + 2 + 16 + 4 * kBlockCount + 1 + 1 + 4 + 2 + 4 + 1 + 3 + 1);
    for (const EffectSlot* pool : {game->fungFx, game->remodelFx, game->poisonFx, game->drawFx, game->financeFx,
                                   game->storeBombFx, game->tollBombFx, game->jewelFx, game->lightFx,
                                   game->upgradeFx})
        for (int s = 0; s < 2; ++s) EXPECT_NE(pool[s].pictures[0], nullptr);
    EXPECT_NE(game->moneyBigFx[31].pictures[11], nullptr);
    EXPECT_EQ(game->moneyBigFx[31].pictures[11]->getFile(), "grp/money_big12.png");
    EXPECT_EQ(game->spinCardPic[2][39]->getFile(), "grp/card4_10.png");
    EXPECT_EQ(game->chamberCardPic[0][10]->getFile(), "grp/card2_1.png");
    EXPECT_EQ(game->cardPic[23]->getFile(), "grp/chancecard_n24.png");
    EXPECT_EQ(game->cardPic[24]->getFile(), "grp/chancecard_f1.png");
    EXPECT_EQ(game->tutorPic[16]->getFile(), "grp/tutor_vela17.png");
    EXPECT_EQ(game->tutorPic[18]->getFile(), "grp/tutor_vela4_2.png");
    EXPECT_EQ(game->fungFx[0].pictures[0]->getAnchorPoint().y, 0.125f);
    EXPECT_EQ(game->jewelFx[1].pictures[9]->getLocalZOrder(), 120);
    EXPECT_EQ(game->jewelFx[1].pictures[9]->getPositionY(), 595);
    EXPECT_EQ(game->floatText[7].shadow->getLocalZOrder(), 131);
    EXPECT_EQ(game->floatText[7].text->getLocalZOrder(), 132);
}

TEST_F(SetupScreenTest, TutorialPicturesOnlyInTheTutorial)
{
    start(1, false);
    for (engine::Sprite* pic : game->tutorPic) EXPECT_EQ(pic, nullptr);
    EXPECT_TRUE(h.spritesByPicture("grp/tutor_vela1.png").empty());
}

// Prints every picture a match set-up asks for, over all characters, all stages and the
// tutorial, so the asset pack can be checked against it; then checks the pack when built.
TEST_F(SetupScreenTest, RequestedPicturesExistInTheAssetPack)
{
    h.backend().requestedPictures.clear();
    for (int stage = 1; stage <= 10; ++stage)
        for (int variant = 0; variant < 2; ++variant) {
            config.costume = 2 * (stage - 1) + variant;
            start(stage, false, stage * 2 + variant);
        }
    start(1, true);
    const std::set<std::string> pictures(h.backend().requestedPictures.begin(), h.backend().requestedPictures.end());

    std::printf("[ pictures ] %zu pictures requested by the match set-up\n", pictures.size());
    for (const std::string& p : pictures) std::printf("[ pictures ] %s\n", p.c_str());
    for (const std::string& p : pictures) {
        EXPECT_EQ(p.rfind("grp/", 0), 0u) << p;
        EXPECT_EQ(p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0, true) << p;
    }
    for (int c = 1; c <= 10; ++c)
        for (int v = 1; v <= 2; ++v)
            EXPECT_EQ(pictures.count("grp/charactor" + std::to_string(c) + "_" + std::to_string(v) + ".png"), 1u);

    const std::string pack = TRADAVORO_ASSET_DIR;
    struct stat st;
    if (::stat(pack.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) GTEST_SKIP() << "no asset pack at " << pack;
    for (const std::string& p : pictures) EXPECT_TRUE(fileExists(pack + "/" + p)) << "asset pack lacks " << p;
}
