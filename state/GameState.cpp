#include "state/GameState.h"

#include <cstring>

ProfileData config;
MatchRecord record;
PlayerState vantplayer[2];
BlockState mapblock[kBlockCount];

bool tutorialOn = false;
int tutorTurn = 0;
int gameSpeed = 1;
Size2 mapSize = {0, 0};
Size2 screenSize = {960, 640};
Size2 scene_size = {0, 0};
float scrSx = 0, scrSy = 0;
float adjSx = 0, adjSy = 0;
int adj_centerx = 320;
int adj_centery = 114;
int aiDEF_FPS = 20;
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
    config.expNeeded = config.level * 50 + 50;
}
