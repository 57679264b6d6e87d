/*
 * Checks how a turn is handed over and how a match ends. TurnOver passes the turn on unless the
 * ending player's cash is below zero; then a store is sold behind a notice or, with none left to
 * sell, the match ends in bankruptcy. checkGameEnds handles the other ending, the moving player's
 * cash reaching the goal. Both endings show a win or lose picture, and a human win pays into
 * config once, guarded by record.rewardGiven. The tests set cash directly in the player records,
 * then read labels, sounds and file sizes back.
 */
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <string>

#include "state/Limits.h"
#include "tests/turn/TurnFixture.h"

namespace {

// Gives -1 when stat fails, as it does for a missing file, so a missing file can be told from an
// empty one.
long fileSize(const std::string& path)
{
    // The word struct is needed: the function stat hides the type of the same name.
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Tells only that the sound is in the list, not when or how often it was played, so the tests
// clear the list just before the call they look at.
bool played(GameHarness& h, const char* sound)
{
    const auto& e = h.backend().effects;
    return std::find(e.begin(), e.end(), sound) != e.end();
}

using HandOver = TurnTest;

TEST_F(HandOver, SwitchesPlayerShowsTheBannerAndSavesWhenTheHumanStarts)
{
    PlayerState& me = vantplayer[0];
    PlayerState& com = vantplayer[1];
    // Starting from 3 leaves the counter still running at 2 after one use. The store opened below
    // gives this player a business, so the profit of 0 is not for want of one.
    me.cardEffect[23] = 3;
    com.jailed = true;
    me.cash = 1234;
    com.cash = 987;
    openStore(3, 0, 0, 50);
    g->cardPic[5]->setVisible(true);
    // Sounds and a save left from the set-up would otherwise be taken for the work of the TurnOver
    // below.
    h.backend().effects.clear();
    ::remove(h.path("tradavorospec.sav").c_str());

    g->TurnOver();
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_EQ(me.cardEffect[23], 2) << "the ending player's profit-triple turn is used";
    EXPECT_FALSE(g->cardPic[5]->isVisible());
    EXPECT_TRUE(played(h, "sound/turn.mp3"));
    EXPECT_TRUE(g->turnBanner[1]->isVisible());
    EXPECT_EQ(g->turnStartDelay, 60);
    EXPECT_EQ(g->aiTimer, 10);
    EXPECT_EQ(g->aiStep, 0);
    EXPECT_EQ(com.state, stateJail) << "a jailed player starts the turn in jail";
    EXPECT_EQ(g->cashLabel[0]->getString(), "1234");
    EXPECT_EQ(g->cashLabel[1]->getString(), "987");
    // Profit-triple counter 2: no profit this turn.
    EXPECT_EQ(g->profitLabel[0]->getString(), "0");
    EXPECT_TRUE(g->profitLabel[1]->isVisible());
    EXPECT_FALSE(g->jailPanel->isVisible()) << "the state panel waits for the banner";
    EXPECT_EQ(fileSize(h.path("tradavorospec.sav")), -1) << "no save at the computer's turn";

    // The delay was seen at 60 above, so 70 updates are enough for the banner to finish.
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    EXPECT_TRUE(g->jailPanel->isVisible());
    // Freed from jail, the computer hands the turn back, and this time the human starts, which is
    // the case that writes the save.
    com.jailed = false;
    g->TurnOver();
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_EQ(me.state, stateTurnStart);
    EXPECT_EQ(fileSize(h.path("tradavorospec.sav")), 2735);
}

TEST_F(HandOver, StepMarkersCountTheTenBlocksAheadAndWrap)
{
    // The computer ends its turn so that the human's begins, three blocks before the count wraps
    // to 0.
    record.curPlayer = 1;
    vantplayer[0].position = 29;
    g->TurnOver();
    ASSERT_EQ(record.curPlayer, 0);
    for (int b = 0; b < kBlockCount; ++b) {
        int expected = -1;  // marker index shown on block b
        // Distance ahead of block 29 around the ring. kBlockCount is added because % keeps the
        // sign of a negative left side: for block 0, (0 - 29 + 32) % 32 = 3, so marker index 2
        // shows there. Block 29 itself gives 0 and shows no marker.
        const int ahead = (b - 29 + kBlockCount) % kBlockCount;
        if (ahead >= 1 && ahead <= 10) expected = ahead - 1;
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(mapblock[b].stepMarker[j]->isVisible(), j == expected) << "block " << b << " marker " << j + 1;
    }
    // The same result in fixed block numbers, so the test does not rest on the formula alone: 30
    // and 31 lie before the wrap, 0 and 7 after it.
    EXPECT_TRUE(mapblock[30].stepMarker[0]->isVisible());
    EXPECT_TRUE(mapblock[31].stepMarker[1]->isVisible());
    EXPECT_TRUE(mapblock[0].stepMarker[2]->isVisible());
    EXPECT_TRUE(mapblock[7].stepMarker[9]->isVisible());
}

// ---- cash shortfall -------------------------------------------------------------

using Shortfall = TurnTest;

TEST_F(Shortfall, ZeroCashIsSolventAndNegativeCashKeepsTheTurn)
{
    openStore(3, 0, 0, 300);
    // Zero is the edge: the player owns a store that could be sold, yet nothing is sold and the
    // turn passes.
    vantplayer[0].cash = 0;
    g->TurnOver();
    EXPECT_EQ(record.curPlayer, 1);

    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    openStore(5, 1, 0, 300);
    vantplayer[1].cash = -1;
    // A value other than 20, so the 20 expected below must have been set by TurnOver.
    g->aiTimer = -1;
    h.backend().effects.clear();
    g->TurnOver();
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_TRUE(g->forcedSaleNotice->isVisible());
    EXPECT_EQ(g->forcedSaleBlock, 5);
    EXPECT_EQ(g->forcedSaleLabel->getString(), "The rival's store on block 5 goes, with its 300 G.");
    EXPECT_EQ(g->aiTimer, 20) << "the computer dismisses the notice itself";
    EXPECT_TRUE(played(h, "sound/0_com_male.mp3"));
    const int frames = g->frameCounter;
    h.step(10);
    EXPECT_EQ(g->frameCounter, frames) << "the notice holds the match";
}

TEST_F(Shortfall, ForcedSaleProceedsStopAtATenthOfTheGoal)
{
    // The sale fills the seller's cash up to a tenth of this goal, 1000, and no further. From -500
    // that takes 1500, so only half of the 3000 G in the store on block 9 is paid out.
    record.goalCash = 10000;
    openStore(9, 0, 7, 3000);
    openStore(4, 0, 0, 400);
    PlayerState& me = vantplayer[0];
    me.cash = -500;
    me.state = stateEnemyStore;
    h.backend().effects.clear();
    g->TurnOver();
    ASSERT_EQ(record.curPlayer, 0);
    EXPECT_EQ(g->forcedSaleBlock, 9) << "the richest store goes first";
    EXPECT_TRUE(g->forcedSaleLabel->isVisible());
    EXPECT_EQ(g->forcedSaleLabel->getString(), "Your store on block 9 goes, with its 3000 G.");
    EXPECT_TRUE(played(h, "sound/0_you_male.mp3"));

    // A tap on the notice starts the sale.
    h.touch(engine::TouchPhase::Began, 480, 320);
    h.touch(engine::TouchPhase::Ended, 480, 320);
    EXPECT_FALSE(g->forcedSaleNotice->isVisible());
    EXPECT_FALSE(g->forcedSaleLabel->isVisible());
    EXPECT_EQ(g->forcedSaleTimer, 60);
    // The money arrives at the start of the sale, while the store is still on the board; the rest
    // of the 60 updates only play it out.
    h.step(2);
    EXPECT_EQ(me.cash, 1000);
    EXPECT_EQ(g->floatText[0].text->getString(), "+1500 G");
    EXPECT_TRUE(g->storeBombFx[0].active);
    EXPECT_TRUE(played(h, "sound/ef_store_explode.mp3"));
    // A flipped block shows the mirrored picture, so that is the one to measure. After 2 of the 60
    // updates its scale is 58 / 60.
    engine::Sprite* building = mapblock[9].franchise[1];
    if (mapblock[9].flipped) building = mapblock[9].franchiseMirror[1];
    EXPECT_NEAR(building->getScale(), 58 / 60.0f, 1e-5) << "the building shrinks away";
    EXPECT_EQ(record.curPlayer, 0);

    // 2 + 58 = 60 updates end the sale. Block 9 is then an empty lot, the cash has not been paid a
    // second time, and the 400 G store on block 4 is left alone because the debt is covered.
    h.step(58);
    EXPECT_EQ(mapblock[9].kind, emptyLot);
    EXPECT_EQ(me.cash, 1000);
    EXPECT_EQ(record.curPlayer, 1) << "the debt is paid: the turn passes";
    EXPECT_EQ(mapblock[4].kind, store);
}

TEST_F(Shortfall, AStoreSmallerThanTheDebtLeavesTheSellerShortForTheNextSale)
{
    openStore(3, 0, 0, 600);
    openStore(5, 0, 0, 100);
    PlayerState& me = vantplayer[0];
    // The larger store brings 600, so -700 becomes -100: the whole store is used up and the seller
    // is still short.
    me.cash = -700;
    g->TurnOver();
    ASSERT_EQ(g->forcedSaleBlock, 3);
    h.touch(engine::TouchPhase::Began, 480, 320);
    h.touch(engine::TouchPhase::Ended, 480, 320);
    h.step(60);
    EXPECT_EQ(me.cash, -100);
    EXPECT_EQ(mapblock[3].kind, emptyLot);
    // No second TurnOver is called here: the end of the first sale itself checks the cash again
    // and puts up the notice for block 5.
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_TRUE(g->forcedSaleNotice->isVisible());
    EXPECT_EQ(g->forcedSaleBlock, 5);
}

TEST_F(Shortfall, BankruptcyEndsTheMatchAndRewardsTheHumanOnce)
{
    // The computer goes bankrupt: the human wins the bankruptcy reward of stage 1.
    const int jewels = config.jewels;
    const int money = config.totalMoney;
    record.curPlayer = 1;
    // The computer owns no store, so there is nothing to sell and TurnOver goes straight to the
    // end of the match.
    vantplayer[1].cash = -10;
    h.backend().effects.clear();
    g->TurnOver();
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_TRUE(g->epiloguePic->isVisible());
    EXPECT_FALSE(g->gameOverPic->isVisible());
    EXPECT_TRUE(played(h, "sound/game_win.mp3"));
    EXPECT_FALSE(h.backend().music.playing);
    EXPECT_EQ(config.totalMoney, money + 110);
    EXPECT_EQ(config.jewels, jewels + 3);
    EXPECT_EQ(config.experience, 20);
    EXPECT_EQ(config.stagesOpen, 1) << "110 does not open stage 2 (200)";
    EXPECT_EQ(g->rewardMoneyLabel->getString(), "110");
    EXPECT_EQ(g->rewardJewelLabel->getString(), "3");
    EXPECT_TRUE(g->rewardMoneyLabel->isVisible());
    EXPECT_EQ(g->jewelLabel->getString(), std::to_string(jewels + 3));
    EXPECT_TRUE(record.rewardGiven);
    // The win is written to the config file at once, while no save of the match is left behind.
    EXPECT_EQ(fileSize(h.path("tradavorospec.cfg")), 282);
    EXPECT_EQ(fileSize(h.path("tradavorospec.sav")), -1) << "a won match is not offered to continue";

    // Both calls meet the same negative cash again. The shortfall is still reported, but the
    // reward must not be paid twice.
    EXPECT_TRUE(g->checkOutOfCash());
    g->TurnOver();
    EXPECT_EQ(config.totalMoney, money + 110) << "granted once";
    EXPECT_EQ(config.jewels, jewels + 3);
    EXPECT_EQ(config.experience, 20);
}

TEST_F(Shortfall, BankruptHumanLosesAndIsGrantedNothing)
{
    const int jewels = config.jewels;
    const int money = config.totalMoney;
    vantplayer[0].cash = -1;
    h.backend().effects.clear();
    // The same shortfall with the human as the loser: the other picture and sound, and config left
    // as it was.
    EXPECT_TRUE(g->checkOutOfCash());
    EXPECT_TRUE(g->gameOverPic->isVisible());
    EXPECT_FALSE(g->epiloguePic->isVisible());
    EXPECT_TRUE(played(h, "sound/game_lose.mp3"));
    EXPECT_EQ(config.totalMoney, money);
    EXPECT_EQ(config.jewels, jewels);
    EXPECT_FALSE(record.rewardGiven);
    const int frames = g->frameCounter;
    h.step(30);
    EXPECT_EQ(g->frameCounter, frames) << "the match is over";
}

// ---- reaching the goal ----------------------------------------------------------

using MatchEnd = TurnTest;

TEST_F(MatchEnd, ExactlyTheGoalWinsWhenTheMovePassesTheHeadquarters)
{
    PlayerState& me = vantplayer[0];
    me.cash = record.goalCash;
    // The rival holds five times the goal, which must not matter, as only the mover's cash is
    // judged.
    vantplayer[1].cash = record.goalCash * 5;
    // Four blocks on from 30 the piece passes 31, 0 and 1 and stops on 2, so the move crosses the
    // start of the ring.
    placePiece(0, 30);
    me.cardEffect[diceCardFor(4)] = 1;
    roll();
    spinAndWaitForMove();
    me.cash = record.goalCash;  // the spin's payout aside
    // Read after the spin and before the move ends, so the difference below is the match reward
    // alone.
    const int jewels = config.jewels;
    ASSERT_TRUE(stepUntil([&] { return g->salaryPanel->isVisible(); }, 200));
    EXPECT_TRUE(g->epiloguePic->isVisible());
    EXPECT_EQ(config.jewels, jewels + record.rewardJewels);
    EXPECT_TRUE(record.rewardGiven);
}

// Both cash fields are added to the goal: -1 is one short of it, 0 exactly on it, 500 well above.
struct GoalCase {
    const char* what;
    int mover;
    int moverCash;  // relative to the goal
    int otherCash;
    bool win, lose;
};

TEST_F(MatchEnd, OnlyTheMoversCashCounts)
{
    const GoalCase cases[] = {
        {"one short of the goal", 0, -1, 0, false, false},
        {"the human at the goal", 0, 0, 0, true, false},
        {"the computer at the goal loses the human the match", 1, 0, 500, false, true},
        {"the computer short while the human is rich", 1, -1, 500, false, false},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one match, so the pictures and the reward mark of the case before must
        // be cleared first.
        g->epiloguePic->setVisible(false);
        g->gameOverPic->setVisible(false);
        record.rewardGiven = false;
        record.curPlayer = c.mover;
        vantplayer[c.mover].cash = record.goalCash + c.moverCash;
        vantplayer[1 - c.mover].cash = record.goalCash + c.otherCash;
        const int money = config.totalMoney;
        g->checkGameEnds();
        EXPECT_EQ(g->epiloguePic->isVisible(), c.win);
        EXPECT_EQ(g->gameOverPic->isVisible(), c.lose);
        // The reward goes with a human win only; the computer reaching the goal shows the lose
        // picture and pays nothing.
        EXPECT_EQ(config.totalMoney - money, c.win ? record.rewardMoney : 0);
    }
}

// The state of config before a win, then what it must be after it. skillPointsGained is a
// difference, the other new values are absolute.
struct ExperienceCase {
    int level, experience;
    int stagesOpen, totalMoney;
    int newLevel, newExperience, newExpNeeded, skillPointsGained;
    int newStagesOpen;
};

TEST_F(MatchEnd, WinRewardRaisesExperienceLevelsAndOpensOneStage)
{
    // A win brings 20 experience, and what exceeds the need carries over: 90 + 20 = 110 at level
    // 1, which needs 100, leaves 10 at level 2. At level 99 nothing is added. In the last row the
    // sum stops at INT_MAX instead of overflowing, so the expected rest starts from 2147483647 and
    // is worked out in 64 bits: (2147483647 - 4950) % 5000 = 3697.
    const ExperienceCase cases[] = {
        {98, 4940, 1, 0, 99, 10, 5000, 1, 1},
        {1, 90, 1, 0, 2, 10, 150, 1, 1},
        {99, 30, 1, 0, 99, 30, 5000, 0, 1},
        {1, 0, 1, 150, 1, 20, 100, 0, 2},
        {5, 0, 10, 0, 5, 20, 300, 0, 11},
        // Far more experience than level 98 can hold: the level stops at 99 and the rest wraps.
        {98, 1000000, 2, 0, 99, (1000020 - 4950) % 5000, 5000, 1, 2},
        {98, INT_MAX, 2, 0, 99, static_cast<int>((2147483647LL - 4950) % 5000), 5000, 1, 2},
    };
    for (const ExperienceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", experience " << c.experience);
        config.level = c.level;
        config.experience = c.experience;
        // The need follows the level, 98 * 50 + 50 = 4950 for instance, and must be set with it,
        // or the case would start from a state that does not fit together.
        config.expNeeded = c.level * 50 + 50;
        config.stagesOpen = c.stagesOpen;
        config.totalMoney = c.totalMoney;
        // Skill points are not reset between cases, so only the gain is compared.
        const int points = config.skillPoints;
        record.rewardGiven = false;
        record.curPlayer = 0;
        vantplayer[0].cash = record.goalCash;
        g->checkGameEnds();
        EXPECT_EQ(config.level, c.newLevel);
        EXPECT_EQ(config.experience, c.newExperience);
        EXPECT_EQ(config.expNeeded, c.newExpNeeded);
        EXPECT_EQ(config.skillPoints - points, c.skillPointsGained);
        EXPECT_EQ(config.stagesOpen, c.newStagesOpen);
        EXPECT_EQ(config.totalMoney, c.totalMoney + record.rewardMoney);

        // Coming past again after the reward shows the picture but grants nothing.
        g->epiloguePic->setVisible(false);
        g->checkGameEnds();
        EXPECT_TRUE(g->epiloguePic->isVisible());
        EXPECT_EQ(config.experience, c.newExperience);
        EXPECT_EQ(config.totalMoney, c.totalMoney + record.rewardMoney);
    }
}

TEST_F(MatchEnd, WinRewardStopsAtTheCaps)
{
    // Money and jewels start one below their caps, so a reward of more than one has to be cut off,
    // not added in full. Open stages and skill points already stand at theirs.
    config.totalMoney = kMoneyMax - 1;
    config.jewels = kJewelsMax - 1;
    config.stagesOpen = kStagesOpenMax;
    config.level = kLevelMax - 1;
    config.expNeeded = expNeededFor(config.level);
    // One short of the next level: the 20 gained use up 1 for the last level and leave 19. The
    // skill point of that level is lost, since the points are already full.
    config.experience = config.expNeeded - 1;
    config.skillPoints = kSkillPointsMax;
    record.rewardGiven = false;
    record.curPlayer = 0;
    vantplayer[0].cash = record.goalCash;
    g->checkGameEnds();
    EXPECT_EQ(config.totalMoney, kMoneyMax);
    EXPECT_EQ(config.jewels, kJewelsMax);
    EXPECT_EQ(g->jewelLabel->getString(), std::to_string(kJewelsMax));
    EXPECT_EQ(config.stagesOpen, kStagesOpenMax);
    EXPECT_EQ(config.level, kLevelMax);
    EXPECT_EQ(config.skillPoints, kSkillPointsMax);
    EXPECT_EQ(config.experience, 19);
}

// In the two goal cases moverCash is not used; the test takes a sum just above the goal instead.
struct EndFiguresCase {
    const char* what;
    int mover;
    int moverCash;   // the cash the last payment leaves the mover with
    bool bankrupt;   // ended by the shortfall, not by the goal
    const char* reason;  // what the end picture says
};

// The end picture stops the frame update: the plates must already show the payment that
// ended the match, not the figures of the last periodic refresh.
TEST_F(MatchEnd, TheEndScreenShowsTheFiguresOfTheRecords)
{
    const EndFiguresCase cases[] = {
        {"the human goes bankrupt", 0, -187, true, "You went bankrupt."},
        {"the computer goes bankrupt", 1, -40, true, "The rival went bankrupt."},
        {"the human reaches the goal", 0, 0, false, "You reached the goal of 2000 G."},
        {"the computer reaches the goal", 1, 0, false, "The rival reached the goal of 2000 G."},
    };
    for (const EndFiguresCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends its match, so the next needs a new one.
        startStage(1);
        // The bankrupt player's last store goes before the end, the winner's new one comes.
        if (c.bankrupt) openStore(3, c.mover, 0, 100);
        vantplayer[0].cash = 757;
        vantplayer[1].cash = 640;
        // Puts the old figures on the plates. Cash and stores change after this, so a plate that
        // is not refreshed at the end of the match would still show 757, 640 or the old profit.
        g->refreshStatusLabels();
        if (!c.bankrupt) openStore(3, c.mover, 0, 100);
        record.curPlayer = c.mover;
        PlayerState& payer = vantplayer[c.mover];
        PlayerState& payee = vantplayer[1 - c.mover];
        // Stage 1 has a goal of 2000, so a winner ends on 2025.
        const int cash = c.bankrupt ? c.moverCash : record.goalCash + 25;
        // This must come before payer.cash is overwritten, or the difference would be 0. For the
        // bankrupt human the rival gets 757 + 187 = 944 and ends on 1584. In the goal cases the
        // difference is negative, so the money flows the other way.
        payee.cash += payer.cash - cash;
        payer.cash = cash;
        if (c.bankrupt) {
            g->setStoreToEmpty(3);
            EXPECT_TRUE(g->checkOutOfCash());
        } else {
            g->checkGameEnds();
        }
        ASSERT_TRUE(g->epiloguePic->isVisible() || g->gameOverPic->isVisible());
        // The human wins when the computer goes bankrupt or when the human is the one to reach the
        // goal.
        EXPECT_EQ(g->epiloguePic->isVisible(), c.mover == (c.bankrupt ? 1 : 0));
        // The picture says how the match ended.
        EXPECT_TRUE(g->resultReasonLabel->isVisible());
        EXPECT_EQ(g->resultReasonLabel->getString(), c.reason);
        // The figures must still stand after many more updates, not just at the moment the match
        // ends.
        h.step(130);
        EXPECT_EQ(g->cashLabel[0]->getString(), std::to_string(vantplayer[0].cash));
        EXPECT_EQ(g->cashLabel[1]->getString(), std::to_string(vantplayer[1].cash));
        // Works the profit out afresh from the records, to compare with what the plate says.
        g->calcBusinessProfits(c.mover);
        const int profit = c.mover == 0 ? g->bizProfit0 : g->bizProfit1;
        // Makes sure the case tests something: the bankrupt player's profit has dropped to 0 with
        // the lost store, the winner's has risen from 0 with the new one, so the old plate would
        // be wrong in both.
        EXPECT_EQ(profit == 0, c.bankrupt);
        EXPECT_EQ(g->profitLabel[c.mover]->getString(), std::to_string(profit));
    }
}

}  // namespace
