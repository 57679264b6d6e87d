// Process-wide records shared by every scene and match rule.
// Field order and widths are those of the profile and match save files.
#pragma once

#include <cstdint>

namespace engine {
class Node;
class Sprite;
class Label;
}

// ---- enumerations ----------------------------------------------------------

enum blockKind : int {
    emptyLot = 1,
    headquarters = 2,
    jewelChamber = 3,
    jail = 4,
    store = 6,
    eventBlock = 7,
};

// Player turn states (no 5, no 12).
enum state : int {
    stateTurnStart = 1,
    stateCardUse = 2,
    stateSpin = 3,
    stateMovePending = 4,
    stateOwnStore = 6,
    stateEnemyStore = 7,
    stateEmptyLot = 8,
    stateHeadquarters = 9,
    stateJewelChamber = 10,
    stateJail = 11,
    stateEventBlock = 13,
};

constexpr int kBlockCount = 32;
// Whether b indexes the block table.
constexpr bool validBlock(int b) { return b >= 0 && b < kBlockCount; }
constexpr int kCardKinds = 34;
constexpr int kCostumes = 20;

// ---- profile -----------------------------------------------------------------

// A new field also reaches: the profile file's transfer and range rule
// (persistence/ProfileFile.cpp, bounds in state/Limits.h), the first-launch profile
// (setDefaultConfig, state/GameState.cpp) and the state dump (host/desktop/StateDump.cpp).
struct ProfileData {
    bool soundOn;
    bool musicOn;
    int jewelsUsed;
    int profileSpare[6];
    int gaugePoints;
    int jewels;
    int totalMoney;
    int adTime;
    int hasPurchased;
    int costume;
    int baseStatA;
    int baseStatB;
    int baseStatC;
    int skillPoints;
    int level;
    int experience;
    int expNeeded;      // never stored: level * 50 + 50
    int costumeStatA;   // never stored: bonus of the worn costume
    int costumeStatB;
    int costumeStatC;
    int stagesOpen;
    int costumeOwned[kCostumes];
    // Stored at the head of the file's reserved tail. A match is stamped when it is dealt,
    // and the profile names the one in play: a save of any other match is over (won, lost,
    // given up or replaced), so that one profile save can end a match and pay its reward.
    int matchCounter;  // stamp of the last match dealt
    int liveMatch;     // stamp of the match in play, 0 for none
};

// ---- players and blocks ------------------------------------------------------

// A new field also reaches: the save file's transfer and range rule (transferPlayer and
// bringPlayerIntoRange, persistence/SaveFile.cpp), the state dump (playerJson,
// host/desktop/StateDump.cpp) and the continue rebuild (board/ContinueMatch.cpp: a picture
// is kept by withNodesOf, a value the file does not hold is set in fillUnsavedMatchFields).
struct PlayerState {
    bool active;
    int playerNo;
    int moving;
    int state;
    int moveCountdown;
    int cash;
    int totalProperty;
    int position;
    int nextBlock;
    int moveTarget;
    int walkDir;
    float walkAngle;
    float walkSpeed;
    float pieceX;
    float pieceY;
    int walkHold;
    int spriteSet;
    int walkFrame;
    bool spriteFlip;
    int playerReserved;
    int cardCount[kCardKinds];
    int cardEffect[kCardKinds];
    bool jailed;
    bool franchise10Drawn;
    int jailTurns;
    int salaryLevel;
    int statA;
    int statB;
    int statC;
    engine::Sprite* pieceSprite[14];
    engine::Sprite* portrait;
};

// A new field also reaches: the save file's transfer and range rule (transferBlock and
// bringBlockIntoRange, persistence/SaveFile.cpp), the state dump (blockJson,
// host/desktop/StateDump.cpp) and the continue rebuild (board/ContinueMatch.cpp: a picture
// is kept by withNodesOf, the values are redrawn in RestoreData).
struct BlockState {
    bool inUse;
    int kind;
    int mapX;
    int mapY;
    bool flipped;
    float posX;
    float posY;
    float facing;
    int owner;
    int storeLevel;
    int prevLevel;
    int toll;
    int customers;
    int capacity;
    int propertyValue;
    int storeMoney;
    int shownMoney;

    // Pictures of the block, owned by the match layer.
    engine::Sprite* building[2];          // plain building per owner
    engine::Sprite* buildingMirror[2];
    engine::Sprite* franchise[10];
    engine::Sprite* franchiseMirror[10];
    engine::Sprite* baseTile[3];          // owner 0, 1, 2 (neutral)
    engine::Sprite* specialBuilding[2];   // jewel chamber / event, jail
    engine::Sprite* infoPlate;
    engine::Sprite* chip[3][9];
    engine::Sprite* salesStall[5];
    engine::Sprite* stepMarker[10];
    engine::Label* infoLabel[3];          // store money, "---", income per turn
    engine::Label* incomeLabel;
    // Money and level the plate's labels were last written for (-1: not yet), so a still
    // board does not rewrite them every frame. Belongs with the labels, not the records.
    int labelsMoney;
    int labelsLevel;
};

// Copy of the board kept in memory when a saved match is rebuilt (BackupData and
// RestoreData, board/ContinueMatch.cpp); never saved or dumped.
struct MatchBackup {
    PlayerState players[2];
    BlockState blocks[kBlockCount];
    float scrSx, scrSy, adjSx, adjSy;
};

// ---- the match ---------------------------------------------------------------

// A new field also reaches: the save file's transfer and range rule (transferRecord and
// bringRecordIntoRange, persistence/SaveFile.cpp), the state dump (recordJson,
// host/desktop/StateDump.cpp) and the continue rebuild (fillUnsavedMatchFields,
// board/ContinueMatch.cpp, for a value the file does not hold).
struct MatchRecord {
    bool resumeSaved;
    int selectedStage;
    int matchDealt;
    bool newMatch;
    int blockCount;
    int curPlayer;
    int spinCardMove;
    int spinCardLeft;
    int spinCardRight;
    int chamberCards[6];
    int arrivalKind;
    int confirmTimer;
    int targetBlock;
    int pendingMode;
    bool ownStorePicker;
    int rivalStatA;
    int rivalStatB;
    int rivalStatC;
    int goalCash;
    int rewardMoney;
    int koRewardMoney;
    int rewardJewels;
    int koRewardJewels;
    bool rewardGiven;
    int reservedA;
    int stage;
    int reservedB;
    int matchStamp;  // stored at the head of the save's reserved tail; 0 in saves made before
    MatchBackup backup;
};

struct Size2 {
    float width;
    float height;
};

// ---- globals -----------------------------------------------------------------

extern ProfileData config;
extern MatchRecord record;
extern PlayerState vantplayer[2];
extern BlockState mapblock[kBlockCount];

extern bool tutorialOn;
extern int tutorTurn;
// Frame updates per shown frame (1, 2 or 4), from the settings file; hosts run that many.
// The rules only count frames, so the pace changes and nothing else.
extern int gameSpeed;
extern Size2 mapSize;
extern Size2 screenSize;
extern Size2 scene_size;
extern float scrSx, scrSy;
extern float adjSx, adjSy;
extern int adj_centerx;
extern int adj_centery;
extern int aiDEF_FPS;
extern const int costumeJewelCost[kCostumes];

// Fills config with the first-launch profile (expNeeded included).
void setDefaultConfig();
// Every global record of the game (these and the shop's game-thread records) back to its
// value at process start. The launch does it first, so a second launch in one process starts
// where the first one did; a test that runs part of the game without launching calls it.
// fixedSeed is the host's choice, not a record: a host may set it before the launch.
void resetRecords();
