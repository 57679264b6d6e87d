// Match set-up: builds the screen, lays out the board, places the pieces and deals a new
// match for the stage chosen in the menu.
#include <cstdlib>
#include <cstring>

#include "engine/Audio.h"
#include "match/GameVantoria.h"
#include "match/SaveNotice.h"
#include "match/Sounds.h"
#include "persistence/SaveFile.h"
#include "rules/ChanceCards.h"
#include "state/Random.h"

namespace {

struct StoreDeal {
    int owner;
    int level;
};

struct StageDeal {
    int humanCash;
    int computerCash;
    int storeCount;
    StoreDeal stores[12];
};

constexpr StageDeal kDeals[10] = {
    {1000, 500, 12, {{0, 6}, {0, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
    {1000, 1000, 12, {{0, 6}, {0, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
    {1000, 1500, 10, {{1, 6}, {1, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
    {1000, 2000, 8, {{1, 6}, {1, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
    {2000, 2500, 8, {{1, 6}, {1, 7}, {1, 8}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {2000, 3000, 10, {{1, 10}, {1, 7}, {1, 8}, {1, 9}, {1, 0}, {1, 0}, {0, 6}, {0, 7}, {0, 0}, {0, 0}}},
    {3000, 3000, 10, {{1, 8}, {1, 10}, {1, 11}, {1, 15}, {1, 0}, {1, 0}, {0, 8}, {0, 11}, {0, 0}, {0, 0}}},
    {4000, 3000, 10, {{1, 10}, {1, 11}, {1, 13}, {1, 12}, {1, 12}, {1, 12}, {1, 0}, {1, 0}, {0, 10}, {0, 13}}},
    {4000, 3000, 10, {{1, 10}, {1, 11}, {1, 13}, {1, 13}, {1, 13}, {1, 13}, {1, 14}, {1, 14}, {0, 11}, {0, 12}}},
    {4000, 3000, 12, {{1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}, {0, 0}, {0, 0}}},
};

// Cash of a stage. Stages past the last one play with its cash (and hands); stages below
// the first keep the cash a fresh piece starts with.
const StageDeal* cashRow(int stage)
{
    if (stage < 1) return nullptr;
    return &kDeals[(stage > 10 ? 10 : stage) - 1];
}

int aiCardChanceFor(int stage)
{
    if (stage <= 2) return 50;
    if (stage <= 4) return 60;
    if (stage <= 6) return 70;
    if (stage <= 8) return 80;
    return 90;
}

int randomFranchiseCard() { return franchiseCard1 + static_cast<int>(lrand48() % 6); }

bool isSpecialBlock(int block) { return block == 8 || block == 16 || block == 24; }

}  // namespace

void GameVantoria::initNewVantoria()
{
    seedMatchRandom();
    // A continued match: the records hold the loaded save; keep them from the build below.
    const bool resuming = record.resumeSaved && !record.newMatch;
    if (resuming) {
        fillUnsavedMatchFields();
        BackupData();
    }
    buildMatchScreen();

    turnStartDelay = 60;
    spinTimer = 0;
    outburstFlag = 0;

    setMapBlockInfo(2);
    for (int p = 0; p < 2; ++p) {
        setVantPlayer(p);
        willpowerUsed[p] = false;
    }
    if (record.newMatch) dealNewMatch();
    else if (resuming) RestoreData();
    // The block card holds the start block's words while hidden: the screen is made with what
    // its fonts need for words (it is written again when it shows).
    writeBlockCard(0);

    boardPic->setPosition(-scrSx, -scrSy);
    buildSpinScreen();
    watchPanels();

    // Steps ahead of a piece on the headquarters (a continued match shows its own below).
    if (!resuming)
        for (int k = 1; k <= 10; ++k)
            if (engine::Sprite* marker = mapblock[k].stepMarker[k - 1]) marker->setVisible(true);

    if (tutorialOn) {
        buildTutorialPictures();
        tutorTurn = 0;
    }

    aiCardChance = aiCardChanceFor(record.stage);
    record.curPlayer = 0;
    if (resuming) startSavedTurn();
    else setVantPlayturnFrame(true);

    frameCounter = 0;
    teleportMode = upgradeMode = salesCutMode = openMode = tripleMode = false;
    salesBoostMode = drawPeopleDone = foodPoisonMode = franchiseMode = false;
    moveDelay = 0;
    moveDest = 0;
    chamberJewelsWon = 0;
    luckyDrawTimer = 0;
    forcedSaleTimer = 0;

    record.newMatch = false;
    // The first turn start is saved as every later one is at its hand-over; a continued
    // match already has its file.
    if (!resuming) noteSaved(saveData(), kMatchNotSaved);
    if (config.soundOn && config.musicOn) engine::Audio::playBackgroundMusic(kMusicMatch, true);
}

void GameVantoria::grantStartingCards(int p)
{
    const int stage = record.stage;
    int* cards = vantplayer[p].cardCount;
    auto randomChance = [&](int n) {
        for (int i = 0; i < n; ++i) ++cards[getRandomChanceCard(chanceGroup)];
    };

    if (p == 1) {
        if (stage <= 4) {
            randomChance(stage);
        } else {
            randomChance(4);
            ++cards[randomFranchiseCard()];
        }
        return;
    }

    if (stage <= 4) {
        randomChance(5);
        ++cards[randomFranchiseCard()];
        ++cards[thirdCardCard], ++cards[willpowerCard], ++cards[profitTripleCard], ++cards[sureHitCard];
    } else if (stage <= 7) {
        randomChance(6);
        ++cards[thirdCardCard], ++cards[willpowerCard], ++cards[profitTripleCard], ++cards[sureHitCard];
    } else if (stage == 8) {
        randomChance(5);
        cards[upgradeCard] = 1;
        cards[foodPoisoningCard] = 1;
        ++cards[franchiseCard9];
    } else if (stage == 9) {
        randomChance(2);
        cards[upgradeCard] = 1;
        cards[foodPoisoningCard] = 2;
        cards[sureHitCard] = 2;
        cards[thirdCardCard] = 2;
        ++cards[franchiseCard9];
    } else {
        randomChance(2);
        cards[upgradeCard] = 2;
        cards[foodPoisoningCard] = 3;
        cards[sureHitCard] = 2;
        cards[thirdCardCard] = 2;
        ++cards[franchiseCard9];
        ++cards[franchiseCard6];
    }
}

void GameVantoria::dealNewMatch()
{
    if (prologuePic) prologuePic->setVisible(true);

    const int stage = record.stage;
    const StageDeal* deal = cashRow(stage);
    for (int p = 0; p < 2; ++p) {
        PlayerState& pl = vantplayer[p];
        if (p == 0) {
            pl.statA = config.baseStatA + config.costumeStatA;
            pl.statB = config.baseStatB + config.costumeStatB;
            pl.statC = config.baseStatC + config.costumeStatC;
        } else {
            pl.statA = record.rivalStatA;
            pl.statB = record.rivalStatB;
            pl.statC = record.rivalStatC;
        }
        if (deal) pl.cash = p == 0 ? deal->humanCash : deal->computerCash;
        std::memset(pl.cardCount, 0, sizeof pl.cardCount);
        grantStartingCards(p);
        if (tutorialOn) std::memset(pl.cardCount, 0, sizeof pl.cardCount);
        std::memset(pl.cardEffect, 0, sizeof pl.cardEffect);
    }

    // Shuffle blocks 1..31: each in turn lands on a random slot, or the next free one after it.
    const int slots = kBlockCount - 1;
    int order[kBlockCount - 1];
    for (int& s : order) s = -1;
    for (int k = 0; k < slots; ++k) {
        int s = static_cast<int>(lrand48() % kBlockCount) - 1;
        if (s < 0) s = 0;
        while (order[s] != -1) s = (s + 1) % slots;
        order[s] = k + 1;
    }

    setEmptyToNeutral(8, jewelChamber);
    setEmptyToNeutral(16, jail);
    setEmptyToNeutral(24, eventBlock);

    if (tutorialOn && stage == 1) {
        // The tutorial's board is always the same.
        for (int block : {5, 12, 20}) setEmptyToStore(block, 0, 0);
        for (int block : {9, 14}) setEmptyToStore(block, 1, 0);
    } else if (stage >= 1 && stage <= 10) {
        const StageDeal& d = kDeals[stage - 1];
        int next = 0;
        for (int i = 0; i < slots && next < d.storeCount; ++i) {
            if (isSpecialBlock(order[i])) continue;
            setEmptyToStore(order[i], d.stores[next].owner, d.stores[next].level);
            ++next;
        }
    }

    if (stage == 7 || stage == 10) vantplayer[1].franchise10Drawn = true;
}
