// Handing the turn to the other player, and the end of a match when a player comes past
// the headquarters holding the stage's goal cash.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include "board/StageTable.h"
#include "engine/Audio.h"
#include "match/SaveNotice.h"
#include "match/Sounds.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

#include <cstdio>

namespace {

constexpr int kStepMarkers = 10;
constexpr int kWinExperience = 20;

}  // namespace

void GameVantoria::showStepMarkers(int player)
{
    const int count = boardSize();
    for (int b = 0; b < kBlockCount; ++b)
        for (engine::Sprite* m : mapblock[b].stepMarker) setShown(m, false);
    const int pos = vantplayer[player].position;
    for (int j = 0; j < kStepMarkers; ++j) {
        const int b = ((pos + 1 + j) % count + count) % count;
        setShown(mapblock[b].stepMarker[j], true);
    }
}

void GameVantoria::TurnOver()
{
    for (engine::Sprite* c : cardPic) setShown(c, false);
    PlayerState& ending = vantplayer[record.curPlayer];
    if (ending.cardEffect[profitTripleCard] > 0) --ending.cardEffect[profitTripleCard];

    // A player short of cash keeps the turn until the debt is settled or the match ends.
    if (checkOutOfCash()) return;

    ending.moving = 0;
    setShown(turnMarker[record.curPlayer], false);
    record.curPlayer = record.curPlayer == 0 ? 1 : 0;
    const int now = record.curPlayer;
    playSound(kSndTurn);

    if (turnBanner[now]) turnBanner[now]->setPosition(480, 320);
    setShown(turnBanner[now], true);
    setShown(turnBanner[1 - now], false);
    turnStartDelay = 60;
    aiTimer = aiDEF_FPS / 2;
    aiStep = 0;

    refreshStatusLabels();

    showStepMarkers(now);

    PlayerState& next = vantplayer[now];
    next.state = next.jailed ? stateJail : stateTurnStart;
    setVantPlayturnFrame(false);
    if (now == 0) noteSaved(saveData(), kMatchNotSaved);
}

void GameVantoria::grantWinReward(int money, int jewels)
{
    if (record.rewardGiven) return;
    setNumber(rewardJewelLabel, jewels);
    setNumber(rewardMoneyLabel, money);
    setShown(rewardJewelLabel, true);
    setShown(rewardMoneyLabel, true);

    config.totalMoney = clampInt(static_cast<long long>(config.totalMoney) + money, 0, kMoneyMax);
    config.jewels = addJewels(config.jewels, jewels);
    setNumber(jewelLabel, config.jewels);
    // At most one stage opens per win.
    if (config.totalMoney >= getStageOpenMoney(config.stagesOpen) && config.stagesOpen < kStagesOpenMax)
        ++config.stagesOpen;
    if (config.level < kLevelMax) {
        config.experience = clampInt(static_cast<long long>(config.experience) + kWinExperience, 0, INT_MAX);
        while (config.level < kLevelMax && config.expNeeded > 0 && config.experience >= config.expNeeded) {
            config.experience -= config.expNeeded;
            ++config.level;
            config.skillPoints = clampInt(static_cast<long long>(config.skillPoints) + 1, 0, kSkillPointsMax);
            config.expNeeded = expNeededFor(config.level);
        }
        // Levels stop at the top; what is left over wraps as it does in the menu.
        if (config.level == kLevelMax && config.expNeeded > 0) config.experience %= config.expNeeded;
    }
    record.rewardGiven = true;
    // The profile that holds the reward no longer names this match: one rename pays the win
    // and ends the save, wherever a kill falls.
    config.liveMatch = 0;
    if (!noteSaved(saveConfig(), kRewardNotSaved)) {
        // The disk still holds the match at its last turn start, unrewarded; it stays, so that
        // the win is not lost with it. This run does not offer it, and keeps trying the save.
        return;
    }
    saveData();
    removeSaveData();
}

void GameVantoria::endUnwonMatch()
{
    // Either step alone keeps the match from being continued.
    config.liveMatch = 0;
    const bool ended = removeSaveData() || saveConfig();
    noteSaved(ended, kEndNotSaved);
}

void GameVantoria::checkGameEnds()
{
    if (vantplayer[record.curPlayer].cash < record.goalCash) return;
    // The end picture stops the plates' refresh: they show the winning figures first.
    refreshStatusLabels();
    if (config.soundOn) engine::Audio::stopBackgroundMusic();
    char why[64];
    std::snprintf(why, sizeof why, "%s reached the goal of %d G.", record.curPlayer == 1 ? "The rival" : "You",
                  record.goalCash);
    if (record.curPlayer == 1) {
        showResult(false, why);
        playSound(kSndLose);
        // A lost match is over: it is not offered to continue.
        endUnwonMatch();
        return;
    }
    showResult(true, why);
    playSound(kSndWin);
    grantWinReward(record.rewardMoney, record.rewardJewels);
}

void GameVantoria::showResult(bool won, const char* why)
{
    setShown(won ? epiloguePic : gameOverPic, true);
    if (!resultReasonLabel) return;
    resultReasonLabel->setString(why);
    // Between the win's stars and its reward; on the loss's first line.
    resultReasonLabel->setPosition(480, won ? 300 : 335);
    setShown(resultReasonLabel, true);
}

void GameVantoria::refreshStatusLabels()
{
    setNumber(cashLabel[0], vantplayer[0].cash);
    setNumber(cashLabel[1], vantplayer[1].cash);
    calcBusinessProfits(0);
    calcBusinessProfits(1);
    setNumber(profitLabel[0], bizProfit0);
    setNumber(profitLabel[1], bizProfit1);
    for (engine::Label* l : cashLabel) setShown(l, true);
    for (engine::Label* l : profitLabel) setShown(l, true);
}
