// The computer's turn looks like the computer's: while it plays, each of its panels and its
// spin sit under its veil (its title, its colour, the buttons drawn over); while the human
// plays, no veil shows. A whole match played by the reference player, every frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/FigureFrames.h"
#include "board/RivalVeils.h"
#include "engine/Director.h"
#include "host/headless/ReferencePlayer.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"
#include "tools/panel_rects.h"
#include "state/CardKinds.h"

namespace {

std::string ringAgainstPiece(const GameVantoria& g, int p);

TEST(RivalTurnLook, TheComputersPanelsAreVeiledAndTheHumansAreNot)
{
    GameHarness h;
    h.boot();
    fixedSeed = 7;
    MenuScene::startMatch(3, false);
    h.step();

    ReferencePlayer player;
    std::map<std::string, long> firstSeen;
    int wrong = 0;
    for (int frame = 0; frame < 40000 && player.step(); ++frame) {
        GameVantoria* g = h.layer<GameVantoria>();
        if (!g) break;
        const bool rival = record.curPlayer == 1;
        const bool spin = g->diceBase->isVisible() && g->diceBase->getPositionY() == 282;
        const std::pair<const engine::Sprite*, const char*> panels[] = {
            {g->turnPanel, "turn-start"},      {g->cardPanel, "card-browser"}, {g->ownStorePanel, "own-store"},
            {g->enemyStorePanel, "toll"},      {g->emptyLotPanel, "empty-lot"}, {g->hqPanel, "hq"},
            {g->chamberPanel, "jewel-chamber"}, {g->jailPanel, "jail"},        {g->eventPanel, "event"},
            {g->salaryPanel, "salary"},        {g->mapControl, "map-pick"},
        };
        for (const auto& [node, name] : panels) {
            if (!node->isVisible() || spin) continue;
            const std::string key = std::string(name) + (rival ? "-rival" : "-you");
            firstSeen.emplace(key, static_cast<long>(engine::Director::getInstance().getTotalFrames()) - 1);
            const engine::Sprite* veil = node == g->salaryPanel ? g->rivalSalaryVeil : g->rivalVeilOver(node);
            ASSERT_NE(veil, nullptr) << key;
            if (veil->isVisible() != rival && wrong++ < 5)
                ADD_FAILURE() << key << " at frame " << frame << ": veil " << veil->isVisible();
        }
        if (spin) {
            const std::string key = std::string(g->diceBase3->isVisible() ? "spin-hand" : "spin") +
                                    (rival ? "-rival" : "-you");
            firstSeen.emplace(key, static_cast<long>(engine::Director::getInstance().getTotalFrames()));
            if (g->rivalSpinVeil->isVisible() != rival && wrong++ < 5)
                ADD_FAILURE() << key << " at frame " << frame << ": veil " << g->rivalSpinVeil->isVisible();
            // Back takes back only the human's roll.
            EXPECT_EQ(g->spinBackOff->isVisible(), rival || g->spinArmed);
        }
        if (!g->diceBase->isVisible()) {
            EXPECT_FALSE(g->rivalSpinVeil->isVisible());
        }
        // The players' own figures come and go with the pictures they stand in.
        bool panelVeil = false;
        for (const engine::Sprite* v : g->rivalVeils) panelVeil = panelVeil || v->isVisible();
        if (g->rivalVeilFigure->isVisible() != panelVeil && wrong++ < 5)
            ADD_FAILURE() << "the panel veils' figure at frame " << frame << ": " << !panelVeil;
        const std::pair<const engine::Sprite*, const engine::Sprite*> figures[] = {
            {g->rivalSpinVeilFigure, g->rivalSpinVeil},
            {g->rivalSalaryVeilFigure, g->rivalSalaryVeil},
            {g->turnBannerFigure[0], g->turnBanner[0]},
            {g->turnBannerFigure[1], g->turnBanner[1]},
        };
        for (const auto& [figure, pic] : figures)
            if (figure->isVisible() != pic->isVisible() && wrong++ < 5)
                ADD_FAILURE() << pic->getFile() << " at frame " << frame << ": figure " << figure->isVisible();
        // Each player's colour under its piece, walking, warping and standing.
        for (int p = 0; p < 2; ++p) {
            const std::string ring = ringAgainstPiece(*g, p);
            if (!ring.empty() && wrong++ < 5) ADD_FAILURE() << "player " << p << " at frame " << frame << ": " << ring;
        }
    }
    for (const char* key : {"turn-start-you", "turn-start-rival", "spin-you", "spin-rival", "spin-hand-rival"})
        EXPECT_TRUE(firstSeen.count(key)) << key << " never showed";

    fixedSeed = -1;
}

TEST(RivalTurnLook, TheBannersAndRibbonsStandEachPlayersOwnFigureInTheirFrames)
{
    GameHarness h;
    h.boot();
    fixedSeed = 7;
    config.costume = 5;  // the stage-3 rival's character: the rival wears its other outfit
    MenuScene::startMatch(3, false);
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    ASSERT_NE(g, nullptr);
    const struct {
        const engine::Sprite* figure;
        const engine::Sprite* frame;
        FigureFrame at;
        int player;
    } cases[] = {
        {g->turnBannerFigure[0], g->turnBanner[0], kTurnBannerFigure, 0},
        {g->turnBannerFigure[1], g->turnBanner[1], kTurnBannerFigure, 1},
        {g->rivalVeilFigure, g->rivalVeils[0], kRivalVeils[0].figure(), 1},
        {g->rivalSpinVeilFigure, g->rivalSpinVeil, kRivalSpinFigure, 1},
        {g->rivalSalaryVeilFigure, g->rivalSalaryVeil, kRivalSalaryVeil.figure(), 1},
    };
    EXPECT_EQ(vantplayer[0].portrait->getFile(), "grp/charactor3_2.png");
    EXPECT_EQ(vantplayer[1].portrait->getFile(), "grp/charactor3_1.png");
    for (const auto& c : cases) {
        ASSERT_NE(c.figure, nullptr);
        SCOPED_TRACE(c.frame->getFile());
        EXPECT_EQ(c.figure->getFile(), vantplayer[c.player].portrait->getFile()) << "the figure on the board";
        EXPECT_EQ(c.figure->getLocalZOrder(), c.frame->getLocalZOrder());
        // Its picture (56 x 90 here) drawn within the disc, its middle near the disc's centre.
        EXPECT_NEAR(c.figure->getPositionX(), c.at.x, 0.5f);
        EXPECT_NEAR(c.figure->getPositionY(), c.at.y, 4);
        EXPECT_LE(45 * c.figure->getScale(), c.at.radius);
        EXPECT_GE(45 * c.figure->getScale(), c.at.radius * 0.8f) << "as large as the frame allows";
    }
    // On every stage, the rival's figure in its ribbons is the one of its frame and its piece.
    for (int stage = 1; stage <= 10; ++stage) {
        GameHarness each;
        each.boot();
        fixedSeed = 7 + stage;
        MenuScene::startMatch(stage, false);
        each.step();
        const GameVantoria* s = each.layer<GameVantoria>();
        ASSERT_NE(s, nullptr);
        const std::string rival = vantplayer[1].portrait->getFile();
        EXPECT_NE(rival, vantplayer[0].portrait->getFile()) << "stage " << stage;
        EXPECT_EQ(vantplayer[1].pieceSprite[0]->getFile(), rival) << "stage " << stage;
        for (const engine::Sprite* f : {s->rivalVeilFigure, s->rivalSpinVeilFigure, s->rivalSalaryVeilFigure,
                                        s->turnBannerFigure[1]})
            EXPECT_EQ(f->getFile(), rival) << "stage " << stage;
    }
    fixedSeed = -1;
}

// A stage-3 match at its first frame, for the cases below that set the screen up themselves.
GameVantoria* startStage3(GameHarness& h)
{
    h.boot();
    fixedSeed = 7;
    MenuScene::startMatch(3, false);
    h.step();
    return h.layer<GameVantoria>();
}

// The end of the match covers the computer's turn: its turn frame goes, and its panels keep
// their veils under the result picture, its words the rival's still, dimmed with the board.
TEST(RivalTurnLook, AResultPictureStandsOverEveryVeil)
{
    GameHarness h;
    GameVantoria* g = startStage3(h);
    ASSERT_NE(g, nullptr);
    record.curPlayer = 1;
    struct Turn {
        engine::Sprite* under;
        const engine::Sprite* veil;
        const engine::Sprite* figure;
        bool staysUnder;
    };
    std::vector<Turn> turns = {
        {g->turnPanel, g->rivalVeils[0], g->rivalVeilFigure, true},
        {g->salaryPanel, g->rivalSalaryVeil, g->rivalSalaryVeilFigure, true},
        {g->diceBase, g->rivalSpinVeil, g->rivalSpinVeilFigure, false},
    };
    // The bonus panels stand over the notices, the loss picture among them.
    for (engine::Sprite* p : g->storeBonusPanel) turns.push_back({p, g->rivalVeilOver(p), g->rivalVeilFigure, true});
    for (engine::Sprite* result : {g->gameOverPic, g->epiloguePic}) {
        for (const auto& t : turns) {
            SCOPED_TRACE(result->getFile() + " over " + t.under->getFile());
            const int panelZ = t.under->getLocalZOrder();
            record.curPlayer = 0;
            engine::setShown(t.under, true);
            engine::setShown(result, true);
            g->markRivalTurn();
            EXPECT_LT(t.under->getLocalZOrder(), result->getLocalZOrder()) << "the human's panel under the result";
            engine::setShown(result, false);
            g->markRivalTurn();
            EXPECT_EQ(t.under->getLocalZOrder(), panelZ) << "back in its place";
            record.curPlayer = 1;
            engine::setShown(g->turnMarker[1], true);
            g->markRivalTurn();
            EXPECT_TRUE(t.veil->isVisible()) << "the rival's turn is veiled";
            engine::setShown(result, true);
            g->markRivalTurn();
            EXPECT_FALSE(g->turnMarker[1]->isVisible());
            EXPECT_EQ(t.veil->isVisible(), t.staysUnder);
            EXPECT_LT(t.under->getLocalZOrder(), result->getLocalZOrder()) << "the panel under the result";
            for (const engine::Sprite* v : {t.veil, t.figure}) {
                if (!v->isVisible()) continue;
                EXPECT_LT(v->getLocalZOrder(), result->getLocalZOrder()) << v->getFile() << " under the result";
                // Over its panel (level with the salary notice, made after it).
                EXPECT_GE(v->getLocalZOrder(), t.under->getLocalZOrder()) << v->getFile() << " over its panel";
            }
            engine::setShown(result, false);
            g->markRivalTurn();
            EXPECT_GT(t.veil->getLocalZOrder(), g->gameOverPic->getLocalZOrder()) << "back over the notices";
            engine::setShown(t.under, false);
        }
    }
    fixedSeed = -1;
}

VeilBox boxOf(const engine::Sprite& s)
{
    const engine::Vec2 size = s.getContentSize();
    const float w = size.x * s.getScaleX(), h = size.y * s.getScaleY();
    const engine::Vec2 a = s.getAnchorPoint();
    return {s.getPositionX() - a.x * w, s.getPositionX() + (1 - a.x) * w, s.getPositionY() - a.y * h,
            s.getPositionY() + (1 - a.y) * h};
}

std::string describe(const VeilBox& b)
{
    return "(" + std::to_string(int(b.x0)) + ".." + std::to_string(int(b.x1)) + " x " + std::to_string(int(b.y0)) +
           ".." + std::to_string(int(b.y1)) + ")";
}

// What a veil writes (its ribbon with the figure, its tag) covers neither the panel's title, nor
// a button of the panel as painted, nor a notice of the same moment: the toll paid stands above
// the forced sale, the card the rival draws comes up in the middle of the salary notice. With
// the pack's real picture sizes.
TEST(RivalTurnLook, NoRibbonOrTagCoversATitleAButtonOrANoticeOfTheSameMoment)
{
    struct stat st;
    if (::stat(TRADAVORO_ASSET_DIR "/manifest.txt", &st) != 0) GTEST_SKIP() << "no asset pack";
    GameHarness h(TRADAVORO_ASSET_DIR);
    GameVantoria* g = startStage3(h);
    ASSERT_NE(g, nullptr);
    const VeilBox screen{0, 960, 0, 640};
    std::vector<std::pair<RivalVeil, const engine::Sprite*>> veils;
    for (const RivalVeil& v : kRivalVeils) veils.push_back({v, nullptr});
    veils.push_back({kRivalSalaryVeil, g->salaryPanel});
    for (const auto& [v, node] : veils) {
        SCOPED_TRACE(v.picture);
        const VeilBox ribbon = v.ribbon(), tag = v.tag();
        // The title bar inside the panel's border (3 pixels).
        const VeilBox title{v.x0, v.x1, v.y1 - v.titleHeight, v.y1 - 3};
        EXPECT_FALSE(ribbon.overlaps(title)) << "the ribbon on the panel's title " << describe(ribbon);
        EXPECT_TRUE(ribbon.x0 >= screen.x0 && ribbon.x1 <= screen.x1 && ribbon.y0 >= screen.y0 && ribbon.y1 <= screen.y1);
        EXPECT_TRUE(tag.y1 <= v.y1 - v.titleHeight && tag.y1 >= v.y0 + 4)
            << "the tag on the panel's body or its foot " << describe(tag);
        for (const tradavoro_assets::ButtonRect& b : tradavoro_assets::kButtonRects) {
            if (std::string(b.picture) != v.panel) continue;
            const tradavoro_assets::ButtonRect d = tradavoro_assets::drawnButton(b);
            const VeilBox button{float(d.x0), float(d.x1), float(d.y0), float(d.y1)};
            EXPECT_FALSE(tag.overlaps(button)) << "the tag " << describe(tag) << " on " << b.caption;
            EXPECT_FALSE(ribbon.overlaps(button)) << "the ribbon " << describe(ribbon) << " on " << b.caption;
        }
        // The card drawn at the headquarters, blinking at the chamber, browsed, or of the salary.
        const std::string panel = v.panel;
        if (panel == "grp/mapui7_hq.png" || panel == "grp/mapui9_jewelcham.png" || panel == "grp/mapui2_usecard.png" ||
            panel == "grp/info_salary.png") {
            const VeilBox card = boxOf(*g->cardPic[franchiseCard1]);
            EXPECT_FALSE(tag.overlaps(card)) << "the tag " << describe(tag) << " under the card " << describe(card);
        }
        if (std::string(v.panel) == "grp/info_forcedsale.png") {
            for (const engine::Sprite* note : {g->loseMoneyPic, g->getMoneyPic})
                EXPECT_FALSE(ribbon.overlaps(boxOf(*note))) << "the ribbon on " << note->getFile();
        }
        if (node) {
            // Fitted to the notice's own picture.
            const VeilBox pic = boxOf(*node);
            EXPECT_NEAR(pic.y1, v.y1, 1) << node->getFile();
            EXPECT_NEAR(pic.y0, v.y0, 1) << node->getFile();
        }
    }
    // The rival's words over a panel's: on its body, clear of its buttons and of the tag.
    for (const RivalWords& w : kRivalWords) {
        SCOPED_TRACE(w.text);
        const RivalVeil* v = nullptr;
        for (const RivalVeil& each : kRivalVeils)
            if (std::string(each.panel) == w.panel) v = &each;
        ASSERT_NE(v, nullptr) << w.panel;
        EXPECT_TRUE(w.at.x0 >= v->x0 && w.at.x1 <= v->x1 && w.at.y0 >= v->y0 && w.at.y1 <= v->y1 - v->titleHeight)
            << describe(w.at);
        EXPECT_FALSE(w.at.overlaps(v->tag())) << describe(w.at);
        for (const tradavoro_assets::ButtonRect& b : tradavoro_assets::kButtonRects) {
            if (std::string(b.picture) != w.panel) continue;
            const tradavoro_assets::ButtonRect d = tradavoro_assets::drawnButton(b);
            EXPECT_FALSE(w.at.overlaps({float(d.x0), float(d.x1), float(d.y0), float(d.y1)})) << b.caption;
        }
    }
    // The rival's words on the salary notice: under its title, over the card drawn.
    const VeilBox notice = boxOf(*g->salaryPanel);
    const VeilBox card = boxOf(*g->cardPic[franchiseCard1]);
    const VeilBox& words = kRivalSalaryWords;
    EXPECT_FALSE(words.overlaps(card)) << describe(words) << " and the card " << describe(card);
    EXPECT_LE(words.y1, notice.y1 - kRivalSalaryVeil.titleHeight) << "under the title";
    EXPECT_TRUE(words.x0 >= notice.x0 && words.x1 <= notice.x1);
    fixedSeed = -1;
}

// A panel's words stay readable: on its body under the title, off its buttons, and where the
// drawn card blinks while the offer is read (the chamber, the event block), off the card, the
// rival's too. In the rival's turn its words cover every line that speaks to the player.
TEST(RivalTurnLook, PanelWordsStayClearOfTheDrawnCardAndTheRivalsCoverThoseForThePlayer)
{
    struct stat st;
    if (::stat(TRADAVORO_ASSET_DIR "/manifest.txt", &st) != 0) GTEST_SKIP() << "no asset pack";
    GameHarness h(TRADAVORO_ASSET_DIR);
    GameVantoria* g = startStage3(h);
    ASSERT_NE(g, nullptr);
    const VeilBox card = boxOf(*g->cardPic[franchiseCard1]);
    ASSERT_GT(card.y1 - card.y0, 100) << "the pack's card";
    auto veilOf = [](const char* panel) -> const RivalVeil* {
        for (const RivalVeil& v : kRivalVeils)
            if (std::string(v.panel) == panel) return &v;
        return nullptr;
    };
    auto check = [&](const char* panel, const VeilBox& at, bool underCard) {
        const RivalVeil* v = veilOf(panel);
        ASSERT_NE(v, nullptr) << panel;
        EXPECT_TRUE(at.x0 >= v->x0 && at.x1 <= v->x1 && at.y0 >= v->y0 && at.y1 <= v->y1 - v->titleHeight)
            << describe(at);
        for (const tradavoro_assets::ButtonRect& b : tradavoro_assets::kButtonRects) {
            if (std::string(b.picture) != panel) continue;
            const tradavoro_assets::ButtonRect d = tradavoro_assets::drawnButton(b);
            EXPECT_FALSE(at.overlaps({float(d.x0), float(d.x1), float(d.y0), float(d.y1)})) << b.caption;
        }
        if (underCard) {
            EXPECT_FALSE(at.overlaps(card)) << describe(at) << " under the card " << describe(card);
        }
    };
    const std::string chamber = "grp/mapui9_jewelcham.png";
    int offers = 0;
    for (const tradavoro_assets::PanelWords& w : tradavoro_assets::kPanelWords) {
        SCOPED_TRACE(w.text);
        const VeilBox at{w.x0, w.x1, w.y0, w.y1};
        offers += w.picture == chamber;
        check(w.picture, at, w.picture == chamber);
        if (!w.toThePlayer) continue;
        bool covered = false;
        for (const RivalWords& r : kRivalWords)
            covered = covered || (std::string(r.panel) == w.picture && r.at.x0 <= at.x0 && r.at.x1 >= at.x1 &&
                                  r.at.y0 <= at.y0 && r.at.y1 >= at.y1);
        EXPECT_TRUE(covered) << "no rival's words over " << describe(at) << " on " << w.picture;
    }
    EXPECT_EQ(offers, 1);
    for (const RivalWords& r : kRivalWords)
        if (r.panel == chamber) check(r.panel, r.at, true);
    fixedSeed = -1;
}

// The toll and the cash a player's own move brings: in the rival's turn the notice says whose.
TEST(RivalTurnLook, TheMoneyNoticesOfTheRivalsTurnSayItIsTheRivals)
{
    GameHarness h;
    GameVantoria* g = startStage3(h);
    ASSERT_NE(g, nullptr);
    const std::pair<engine::Sprite*, const engine::Sprite*> notes[] = {{g->loseMoneyPic, g->rivalMoneyNote[0]},
                                                                      {g->getMoneyPic, g->rivalMoneyNote[1]}};
    for (const auto& [notice, mark] : notes) {
        ASSERT_NE(mark, nullptr);
        SCOPED_TRACE(notice->getFile());
        for (int player : {0, 1}) {
            record.curPlayer = player;
            engine::setShown(notice, true);
            g->markRivalTurn();
            EXPECT_EQ(mark->isVisible(), player == 1);
            EXPECT_EQ(mark->getPosition().x, notice->getPosition().x);
            EXPECT_EQ(mark->getPosition().y, notice->getPosition().y);
            EXPECT_GE(mark->getLocalZOrder(), notice->getLocalZOrder());
            engine::setShown(g->gameOverPic, true);
            g->markRivalTurn();
            EXPECT_FALSE(mark->isVisible()) << "under the result";
            engine::setShown(g->gameOverPic, false);
            engine::setShown(notice, false);
            g->markRivalTurn();
            EXPECT_FALSE(mark->isVisible());
        }
    }
    fixedSeed = -1;
}

// The piece a player shows, or nullptr.
const engine::Sprite* shownPiece(const PlayerState& pl)
{
    const engine::Sprite* shown = nullptr;
    for (const engine::Sprite* s : pl.pieceSprite)
        if (s->isVisible()) shown = s;
    return shown;
}

// Where the ring of a player is against its piece: "" when it stands at its feet.
std::string ringAgainstPiece(const GameVantoria& g, int p)
{
    const engine::Sprite* piece = shownPiece(vantplayer[p]);
    const engine::Sprite* ring = g.pieceRing[p];
    if (!piece) return ring->isVisible() ? "a ring without its piece" : "";
    if (!ring->isVisible()) return "no ring under the piece";
    if (ring->getPosition().x != piece->getPosition().x || ring->getPosition().y != piece->getPosition().y)
        return "the ring at (" + std::to_string(ring->getPositionX()) + ", " + std::to_string(ring->getPositionY()) +
               "), the piece at (" + std::to_string(piece->getPositionX()) + ", " +
               std::to_string(piece->getPositionY()) + ")";
    return "";
}

// Each piece stands on its player's colour, under both pieces: the two players' differ even
// where the rival wears the other outfit of the human's character.
TEST(RivalTurnLook, EachPieceStandsOnItsPlayersColour)
{
    const struct {
        int costume, stage;
    } cases[] = {{0, 1}, {1, 1}, {5, 3}, {0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE("costume " + std::to_string(c.costume) + ", stage " + std::to_string(c.stage));
        GameHarness h;
        h.boot();
        fixedSeed = 7;
        config.costume = c.costume;
        MenuScene::startMatch(c.stage, false);
        h.step();
        const GameVantoria* g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        const char* const rings[2] = {"grp/piece_ring_1.png", "grp/piece_ring_2.png"};
        for (int p = 0; p < 2; ++p) {
            ASSERT_NE(g->pieceRing[p], nullptr);
            EXPECT_EQ(g->pieceRing[p]->getFile(), rings[p]);
            EXPECT_EQ(ringAgainstPiece(*g, p), "");
            for (const PlayerState& pl : vantplayer)
                for (const engine::Sprite* piece : pl.pieceSprite)
                    EXPECT_LT(g->pieceRing[p]->getLocalZOrder(), piece->getLocalZOrder()) << "under both pieces";
        }
        fixedSeed = -1;
        config.costume = 0;
    }
}

// Every panel and notice of the computer's turn has its own veil, fitted to it: the panel's
// buttons inside, its title bar left clear, the ribbon above it, the figure in the ribbon.
// In the human's turn none shows.
TEST(RivalTurnLook, EachPanelOfTheRivalsTurnHasAVeilFittedToIt)
{
    GameHarness h;
    GameVantoria* g = startStage3(h);
    ASSERT_NE(g, nullptr);
    std::vector<engine::Sprite*> panels = {g->turnPanel,    g->cardPanel, g->ownStorePanel, g->enemyStorePanel,
                                           g->emptyLotPanel, g->chamberPanel, g->jailPanel, g->eventPanel,
                                           g->hqPanel,       g->mapControl, g->forcedSaleNotice};
    for (engine::Sprite* p : g->storeBonusPanel) panels.push_back(p);
    for (engine::Sprite* p : panels) {
        SCOPED_TRACE(p->getFile());
        const int k = g->rivalVeilIndex(p);
        ASSERT_GE(k, 0) << "no veil";
        const RivalVeil& v = kRivalVeils[k];
        // Over the panel, under the block card and the notices that may come over it.
        EXPECT_GT(v.z, p->getLocalZOrder() - 1);
        EXPECT_LT(v.z, g->impossibleNotice->getLocalZOrder());
        // The panel's buttons (but the pause button in the corner) lie under the veil, below
        // the title bar it leaves clear.
        int buttons = 0;
        for (const auto& b : tradavoro_assets::kButtonRects) {
            if (std::string(b.picture) != p->getFile() || std::string(b.caption) == "Pause") continue;
            ++buttons;
            EXPECT_TRUE(b.x0 >= v.x0 && b.x1 <= v.x1 && b.y0 >= v.y0 && b.y1 <= v.y1 - v.titleHeight - 7)
                << b.caption;
        }
        const bool tapAnywhere = p == g->jailPanel || p->getLocalZOrder() > 120;
        EXPECT_EQ(buttons > 0, !tapAnywhere);
        // Clear of the screen's edges and of the status plates at the top left.
        EXPECT_LE(v.ribbonY() + 20, 640);
        EXPECT_GE(v.figure().x - v.figure().radius, 185);
        for (int player : {0, 1}) {
            record.curPlayer = player;
            engine::setShown(p, true);
            g->markRivalTurn();
            for (int j = 0; j < kRivalVeilCount; ++j)
                EXPECT_EQ(g->rivalVeils[j]->isVisible(), player == 1 && j == k) << kRivalVeils[j].picture;
            EXPECT_EQ(g->rivalVeilFigure->isVisible(), player == 1);
            if (player == 1) {
                EXPECT_NEAR(g->rivalVeilFigure->getPositionX(), v.figure().x, 0.5f);
                EXPECT_EQ(g->rivalVeilFigure->getLocalZOrder(), v.z);
            }
            engine::setShown(p, false);
        }
    }
    // A store bonus over the rival's panel: the figure stands in the bonus's ribbon.
    record.curPlayer = 1;
    engine::setShown(g->ownStorePanel, true);
    engine::setShown(g->storeBonusPanel[2], true);
    g->markRivalTurn();
    EXPECT_TRUE(g->rivalVeilOver(g->ownStorePanel)->isVisible());
    EXPECT_NEAR(g->rivalVeilFigure->getPositionX(), kRivalVeils[g->rivalVeilIndex(g->storeBonusPanel[2])].figure().x,
                0.5f);
    EXPECT_EQ(g->rivalVeilFigure->getLocalZOrder(), g->storeBonusPanel[2]->getLocalZOrder());
    fixedSeed = -1;
}

}  // namespace
