/*
 * Defines the shared profile, match, player and block records with the screen scalars, and returns
 * them to known values. resetRecords() wipes the records to zero, restores the scalars from the
 * constants that also initialise them, then has the shop reset its own. That leaves the profile at
 * level 0 with no costume owned, so setDefaultConfig(), which touches config alone, has to run
 * after it, not before.
 */
#include "state/GameState.h"

#include <cstring>

#include "state/ShopState.h"

ProfileData config;
MatchRecord record;
PlayerState vantplayer[2];
BlockState mapblock[kBlockCount];

namespace {
// The values the scalars below hold at process start, and again after resetRecords(): a
// global added here is added there too.
constexpr int kGameSpeed = 1;
constexpr Size2 kScreenSize = {960, 640};
constexpr int kAdjCenterX = 320;
constexpr int kAdjCenterY = 114;
constexpr int kAiFps = 20;
}  // namespace

bool tutorialOn = false;
int tutorTurn = 0;
int gameSpeed = kGameSpeed;
Size2 mapSize = {0, 0};
Size2 screenSize = kScreenSize;
Size2 scene_size = {0, 0};
float scrSx = 0, scrSy = 0;
float adjSx = 0, adjSy = 0;
int adj_centerx = kAdjCenterX;
int adj_centery = kAdjCenterY;
int aiDEF_FPS = kAiFps;
const int costumeJewelCost[kCostumes] = {0,   0,   300, 300, 300, 300, 300, 300, 350, 350,
                                         350, 350, 400, 400, 400, 400, 450, 450, 450, 450};

void setDefaultConfig()
{
    std::memset(&config, 0, sizeof config);
    config.soundOn = true;
    config.musicOn = true;
    config.gaugePoints = 30;
    config.jewels = 200;
    config.baseStatA = config.baseStatB = config.baseStatC = 1;
    config.level = 1;
    config.stagesOpen = 1;
    config.costumeOwned[0] = 1;
    config.costumeOwned[1] = 1;
    // Needs the level set above: level 1 gives 1 * 50 + 50 = 100.
    config.expNeeded = config.level * 50 + 50;
}

void resetRecords()
{
    // Byte for byte what static storage starts as: zero.
    std::memset(&config, 0, sizeof config);
    std::memset(&record, 0, sizeof record);
    // Only nulls the sprite pointers, as for mapblock below; no node is released here.
    std::memset(vantplayer, 0, sizeof vantplayer);
    std::memset(mapblock, 0, sizeof mapblock);
    tutorialOn = false;
    tutorTurn = 0;
    gameSpeed = kGameSpeed;
    mapSize = scene_size = {0, 0};
    screenSize = kScreenSize;
    scrSx = scrSy = adjSx = adjSy = 0;
    adj_centerx = kAdjCenterX;
    adj_centery = kAdjCenterY;
    aiDEF_FPS = kAiFps;
    resetShopRecords();
}
