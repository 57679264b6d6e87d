// The match screen: one layer owning every picture and label of the board, plus the
// per-screen match state that is not in the global records.
//
// Sections of this header name the folder and file that define the member functions,
// so each subsystem can be read on its own:
//   match/GameVantoria.cpp   life cycle
//   match/UpdateGame.cpp     frame update and phase machine
//   match/TurnOver.cpp       hand-over and end of match
//   match/Effects.cpp        rising texts and picture effects
//   board/*.cpp              construction, geometry, blocks, economy, shortfall, pieces, screen
//   rules/*.cpp              spin, arrival, cards
//   input/*.cpp              touches and the action dispatcher
#pragma once

#include "board/RivalVeils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "board/BlockCard.h"
#include "state/GameState.h"

constexpr int kMaxEffectPictures = 12;

// Whether a pooled slot (an effect, a rising text) is playing. Every write keeps its pool's
// count of playing slots up to date, so a frame skips the pools with none playing.
class LiveFlag {
public:
    operator bool() const { return on_; }
    LiveFlag& operator=(bool on)
    {
        if (on != on_ && count_) {
            const int step = on ? 1 : -1;
            *count_ += step;
            if (total_) *total_ += step;
        }
        on_ = on;
        return *this;
    }
    LiveFlag& operator=(const LiveFlag&) = delete;
    // count: the pool's; total (optional): that of every pool together.
    void countIn(int* count, int* total = nullptr)
    {
        count_ = count;
        total_ = total;
    }

private:
    bool on_;
    int* count_;
    int* total_;
};

// The effect pools, each with its count of playing slots in liveEffects.
enum EffectPool {
    fungPool, remodelPool, poisonPool, drawPool, financePool, storeBombPool, tollBombPool, jewelPool,
    moneyAPool, moneyBigPool, lightPool, upgradePool, effectPools
};

struct EffectSlot {
    LiveFlag active;
    int frame;
    int delay;
    engine::Sprite* pictures[kMaxEffectPictures];
};

struct FloatTextSlot {
    LiveFlag active;
    int x;
    int y;
    int kind;
    int timer;
    engine::Label* shadow;
    engine::Label* text;
};

// Every member of the match screen, as a plain aggregate so a new match screen starts
// zero-filled: nothing is carried over from an earlier match.
struct VantoriaMembers {
    int frameCounter;
    engine::Sprite* boardPic;

    // State panels, in creation order.
    engine::Sprite* turnPanel;        // "grp/mapui1_chancedice.png"  state 1
    engine::Sprite* cardPanel;        // "grp/mapui2_usecard.png"     state 2
    engine::Sprite* dicePanel;        // "grp/mapui3_dice.png"        spare, never shown
    engine::Sprite* ownStorePanel;    // "grp/mapui4_myland.png"      state 6
    engine::Sprite* enemyStorePanel;  // "grp/mapui5_enemyland.png"   state 7
    engine::Sprite* emptyLotPanel;    // "grp/mapui6_event.png"       state 8
    engine::Sprite* chamberPanel;     // "grp/mapui9_jewelcham.png"   state 10
    engine::Sprite* jailPanel;        // "grp/mapui12_jail.png"       state 11
    engine::Sprite* eventPanel;       // "grp/mapui9_jewelcham.png"   state 13
    engine::Sprite* hqPanel;          // "grp/mapui7_hq.png"          state 9

    engine::Sprite* dicePic[7];
    engine::Sprite* lotEventPic[7];
    engine::Sprite* salaryPanel;
    engine::Sprite* mapControl;
    engine::Sprite* mapCursor;
    engine::Sprite* cardPic[kCardKinds];
    engine::Sprite* dogDicePic[5];
    engine::Sprite* forcedSaleNotice;
    engine::Sprite* gameOverPic;
    engine::Sprite* impossibleNotice;
    engine::Sprite* prologuePic;
    engine::Sprite* epiloguePic;
    engine::Sprite* scoreItemPic[5];
    engine::Sprite* pauseButton;
    engine::Sprite* storeBonusPanel[5];
    // The bonus panels' and the willpower question's place, over the notices.
    static constexpr int kOverNoticesZ = 127;
    engine::Sprite* diceNoPic[12];
    engine::Sprite* spinArrow;
    engine::Sprite* turnBanner[2];
    engine::Sprite* pausePanel;
    engine::Sprite* quitPanel;
    engine::Sprite* jewelBonusIcon;
    engine::Sprite* jewelBonusFlash;
    engine::Sprite* jewelGetNotice;
    engine::Sprite* diceBase;
    engine::Sprite* diceBase1;
    engine::Sprite* diceBase2;
    engine::Sprite* diceBase3;
    engine::Sprite* needlePic[20];
    engine::Sprite* spinCardPic[3][40];
    engine::Sprite* diceBoomPic[6];
    engine::Sprite* diceCPic[6];
    engine::Sprite* diceFloPic[10];
    engine::Sprite* willpowerPanel;
    engine::Sprite* chamberBase[3];
    engine::Sprite* chamberCardPic[3][40];
    engine::Sprite* fundKnob;
    engine::Sprite* loseMoneyPic;
    engine::Sprite* getMoneyPic;
    engine::Sprite* tutorPic[20];
    // Why a tap was turned down, a label on its plate over the refusal notice.
    engine::Sprite* tutorNotePlate;
    engine::Label* tutorNote;

    // Panel labels.
    engine::Label* fundStoreLabel;
    engine::Label* fundCashLabel;
    engine::Label* fundThirdLabel;
    // Under the slider: what its left and right ends move, and what it has moved so far.
    engine::Label* fundRangeLabel[2];
    engine::Label* fundMovedLabel;
    engine::Label* enemyStoreLabel;
    engine::Label* spinFaceLabel;
    engine::Label* spinFaceLabel2;
    engine::Label* loseMoneyLabel;
    engine::Label* getMoneyLabel;

    engine::Label* infoLabel[6];  // information panel
    engine::Label* speedLabel;    // the pace, on the pause panel's Speed button
    engine::Label* profitLabel[2];
    engine::Label* chamberLabel;
    int fundBase;
    int fundDelta;
    int loseMoneyTimer;
    int getMoneyTimer;
    bool fundDragging;
    engine::Label* salaryLabel;
    engine::Label* cardCountLabel;
    // Status bar: [0],[1] size 12, [2] goal cash, [3..5] size 10, [6],[7] the two further labels.
    engine::Label* statusLabel[8];
    engine::Label* jewelLabel;
    engine::Label* rewardJewelLabel;
    engine::Label* rewardMoneyLabel;
    // On the win or loss picture: how the match ended.
    engine::Label* resultReasonLabel;
    // On the out-of-cash notice: the store that is sold.
    engine::Label* forcedSaleLabel;
    engine::Label* pendingJewelLabel;
    engine::Label* jewelGainLabel;
    int pauseAnchorX;
    int pauseAnchorY;
    bool pauseOpen;
    int selectedCard;
    int actionBlock;
    int actionTimer;

    // Action modes.
    bool teleportMode;
    bool upgradeMode;
    bool salesCutMode;
    bool openMode;
    bool tripleMode;
    bool salesBoostMode;
    bool drawPeopleDone;
    bool foodPoisonMode;
    bool franchiseMode;

    int moveDelay;
    int moveDest;
    bool spinArmed;

    // Effect pools, and how many slots of each (and of all) are playing.
    int liveEffects[effectPools];
    int liveEffectsTotal;
    EffectSlot fungFx[2];
    EffectSlot lightFx[2];
    EffectSlot upgradeFx[2];
    FloatTextSlot floatText[8];
    int liveTexts;
    EffectSlot remodelFx[2];
    EffectSlot poisonFx[2];
    EffectSlot drawFx[2];
    EffectSlot moneyAFx[kBlockCount];
    EffectSlot moneyBigFx[kBlockCount];
    EffectSlot financeFx[2];
    EffectSlot storeBombFx[2];
    EffectSlot tollBombFx[2];
    EffectSlot jewelFx[2];

    bool landedOnHQ;
    int pendingJewels;
    int jewelBonusTimer;
    engine::Label* cashLabel[2];
    engine::Sprite* turnMarker[2];
    // Plates and captions under the status figures, the players' frames (always shown).
    engine::Sprite* statusPlates;
    // The computer's turn: a veil over each of its panels and notices (board/RivalVeils.h) and
    // over its spin, with its title.
    engine::Sprite* rivalVeils[kRivalVeilCount];
    engine::Sprite* rivalSpinVeil;
    engine::Sprite* rivalSalaryVeil;  // the salary notice is wider than the panels
    // Over the toll and cash notices' titles: the rival paid, the rival cashed in.
    engine::Sprite* rivalMoneyNote[2] = {};  // [0] over loseMoneyPic, [1] over getMoneyPic
    // Each player's colour on the ground under its shown piece (blue for the human, red for
    // the computer): the stage-1 rival wears the other outfit of the human's own character.
    engine::Sprite* pieceRing[2] = {};
    // Each player's own figure in its turn banner, and the rival's in the ribbons of its two
    // veils, shown with those pictures (board/FigureFrames.h).
    engine::Sprite* turnBannerFigure[2];
    engine::Sprite* rivalVeilFigure;  // in the ribbon of whichever panel veil is up
    engine::Sprite* rivalSpinVeilFigure;
    engine::Sprite* rivalSalaryVeilFigure;
    // Over the spin screen's Back while it would do nothing.
    engine::Sprite* spinBackOff;
    bool spinBackWorks;
    // On the spin table (board/SpinTableLook.h): the roulette button's words, "Hold to spin"
    // or, once a duel is over, "Tap to go on" (dimmed while it does nothing); the goal and the
    // jewel balance; the duel's stake and what a win pays, written for duelStakeBlock.
    engine::Sprite* spinCaption[3];
    engine::Label* spinGoalLabel;
    engine::Label* spinJewelLabel;
    engine::Label* duelStakeLine[4];
    int duelStakeBlock;
    // Where the board and whose markers were when the step markers were last looked at, and
    // the markers shown then.
    bool markersChecked;
    float markersBoardX, markersBoardY;
    int markersPlayer;
    static constexpr int kMarkersShown = 10;
    engine::Sprite* markersShown[kMarkersShown];
    int markersShownCount;
    // Something of the spin table's words and figures may be shown.
    bool spinTableMarked;
    // What the spin table's words and figures were last worked out from (spinTableKeyed:
    // at all): the table, the state, the steps, the table's place, the goal, the jewels,
    // the duel's stake.
    static constexpr int kSpinTableKeys = 9;
    bool spinTableKeyed;
    int spinTableKey[kSpinTableKeys];
    float spinTableKeyX, spinTableKeyY;
    // The card of the block in question beside a panel or the block-picking pad
    // (board/BlockCard.cpp): backdrop, a cut of the board, the block's tile and building
    // as the board shows them, and four text lines.
    engine::Sprite* blockCardBase;
    engine::Sprite* blockCardView;
    engine::Sprite* blockCardTile[3];
    engine::Sprite* blockCardRing;
    engine::Sprite* blockCardBuilding[2][2];   // [owner][mirrored]
    engine::Sprite* blockCardFranchise[10][2];  // [number - 1][mirrored]
    engine::Label* blockCardTitle;
    engine::Label* blockCardLine[3];
    // The block the card's texts were written for (-1 none) and the figures they say.
    int blockCardBlock;
    int blockCardKey[4];
    const BlockCardSpot* blockCardSpot;  // where the card was last placed (null: hidden)
    // What the block-in-question and rival-mark checks last found, and from what: each looks
    // at many pictures every frame, so it keeps its answer while none of them (nor anything
    // else it reads) changed. A stamp of 0 means not yet.
    unsigned long long questionStamp;
    int questionInputs[5];
    int questionBlock;
    bool questionPad;
    unsigned long long rivalMarksStamp;
    int rivalMarksPlayer;
    bool rivalMarksSpinAtRest;
    bool rivalMarksBackWorks;
    engine::Sprite* comThinking;
    int turnStartDelay;
    int forcedSaleTimer;
    int forcedSaleBlock;
    int aiStep;
    int aiTimer;
    int aiCardChance;
    int storeGrpDy, storeGrpDx, blockAnchorDx, blockAnchorDy;
    int chipDx2, chipDx1, chipDx0, chipDy2, chipDy1, chipDy0, chipStep;
    int spinTimer;
    int needleIndex;
    int spinStep;
    int outburstFlag;
    int bizProfit0;
    int bizProfit1;
    int chamberTimer;
    int chamberStep;
    int chamberBetBlock;
    int chamberJewelsWon;
    bool willpowerUsed[2];
    int luckyDrawTimer;
    int luckyDrawBlocks[5];
    int luckyDrawCount;
};

class GameVantoria : public engine::Layer, public VantoriaMembers {
public:
    // ---- match/GameVantoria.cpp: life cycle ----
    static engine::Scene* scene();
    static GameVantoria* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- match/UpdateGame.cpp: frame update and phase machine ----
    void updateGame(float dt);
    void runTurnBanner();
    void runForcedSale();
    void runLuckyDraw();
    void focusCamera();
    void runStateRules();
    void runCardEffect();
    void runChamberCardBlink();
    void runMoveStart();
    void runStoreOpening();
    void runWarp();

    // ---- match/TurnOver.cpp: hand-over and end of match ----
    void TurnOver();
    void checkGameEnds();
    // Stage reward of a won match (money, jewels, experience, next stage), saved once; the
    // same profile save ends the match's save.
    void grantWinReward(int money, int jewels);
    // Shows the win or loss picture with the words of how the match ended.
    void showResult(bool won, const char* why);
    // A match lost, given up or finished as the tutorial: never offered to continue.
    void endUnwonMatch();
    void showStepMarkers(int player);
    // Cash and business-profit labels of both players, refreshed and shown.
    void refreshStatusLabels();

    // ---- match/Effects.cpp: rising texts and picture effects ----
    void setNewMessage(int kind, int x, int y, int amount, int spare);
    void setFungEffect(int x, int y, int delay);
    void setLightEffect(int x, int y, int delay);
    void setFranchiseRemodelEffect(int x, int y, int delay);
    void setBadPoibrakEffect(int x, int y, int delay);
    void setGoodDrawtavoEffect(int x, int y, int delay);
    void setMoneyAEffect(int x, int y, int delay);
    void setMoneyBigEffect(int x, int y, int delay);
    void setPowerUpFinanceEffect(int x, int y, int delay);
    void setStoreBombEffect(int x, int y, int delay);
    void setTollBombEffect(int x, int y, int delay);
    void setJewelEffect(int x, int y, int delay);
    void updateMessages();
    void updateEffects();
    // While a panel, the pad, the spin table or a notice is up, the board's effects and
    // rising texts are hidden (they still run their frames), so none covers its words.
    void holdEffectsUnderPanels();
    bool panelOverBoard();
    unsigned long long overBoardStamp;  // shownChanges when overBoard was found (0: not yet)
    bool overBoard;
    // Has every picture panelOverBoard, the block card and the rival's marks look at counted
    // in shownChanges, so that their answers are kept while none of those changed.
    void watchPanels();

    // ---- board/BoardSetup.cpp: construction and deal ----
    void initNewVantoria();
    void dealNewMatch();
    void grantStartingCards(int p);

    // ---- board/ContinueMatch.cpp: rebuilding a saved match instead of dealing ----
    // The fields the save does not hold, as the deal of its stage gave them.
    void fillUnsavedMatchFields();
    // Copies the players, blocks and camera into record.backup, and back over the freshly
    // built board, putting every picture where the saved values say.
    void BackupData();
    void RestoreData();
    // The human's turn start of a continued match, as a hand-over leaves it.
    void startSavedTurn();

    // ---- board/MatchScreen.cpp: match screen build ----
    // Board picture, camera, layout constants, arrival panels, effect pools, status bar, overlays.
    void buildMatchScreen();
    // Spin screen and jewel chamber.
    void buildSpinScreen();
    void buildTutorialPictures();
    // The spin screen's table on or off, and the state of its Back.
    void showSpinTable(bool on, bool backWorks);
    // Veils the computer's panels and spin as its own; once a frame.
    void markRivalTurn();
    void markRivalTurnAfresh(bool spinAtRest);
    void placePieceRings();
    // The spin table's words and figures for what the spin or the duel is at; once a frame.
    void markSpinTable();
    // The computer's veil over this panel or notice (nullptr: it has none).
    const engine::Sprite* rivalVeilOver(const engine::Sprite* panel) const;
    int rivalVeilIndex(const engine::Sprite* panel) const;

    // ---- board/BlockCard.cpp: the card of the block in question ----
    void buildBlockCard();
    // The block a shown panel or the pad is about, or -1; pad tells which of the two.
    int blockInQuestion(bool& pad);
    int findBlockInQuestion(bool& pad);
    // Shows, places and fills the card for the block in question; once a frame.
    void showBlockCard();
    void placeBlockCard(int block, const BlockCardSpot& spot);
    void writeBlockCard(int block);
    int cardStoreMoney(int block);

    // ---- board/Geometry.cpp: board geometry and camera ----
    int getMapBlockPosX(int shape, int block);
    int getMapBlockPosY(int shape, int block);
    bool getMapBlockFlip(int shape, int block);
    int costpanX(int block);
    int costpanY(int block);
    void adjScreenPos(float x, float y);
    // Moves the board objects by the camera shift; with no shift it moves nothing, unless
    // boardObjectsPlaced is false (a new board or a loaded match): then it places them all.
    void adjObjectPos();
    // Set wherever a store's money, level or kind is written, or its plate is rewritten
    // (storeFiguresWritten): only then does a still frame compare the plates with the
    // stores, and the chip refresh look for stacks behind their money.
    bool platesStale;
    bool chipsStale;
    void storeFiguresWritten() { platesStale = chipsStale = true; }
    // Store b's building, franchise flags, base tile, money chips and plate, at its block.
    void placeStoreObjects(int b);
    // The owner's base tile under block b.
    void placeBaseTile(int b);
    bool boardObjectsPlaced;

    // ---- board/BlockDisplay.cpp: block and store display ----
    void setMapBlockInfo(int shape);
    // like: a block built before in this screen, whose pictures the new one shares.
    void setMapBlockDetails(int shape, int block, const BlockState* like = nullptr);
    void resetStoreGrp(int block, int level, float x, float y, bool visible, float scale);
    void resetStoreInfo(int block, int mode);
    // The texts of resetStoreInfo alone: no visibility, no position.
    void refreshStoreTexts(int block);
    void resetStoreMoney(int block);
    void hideStoreMoney(int block);
    // Puts the block's step markers beside its current anchor.
    void placeStepMarkers(int block);
    // Leaves undrawn a shown step marker that would peek out under the status bar; once a
    // frame, looking again only when the camera or the turn moved.
    void keepStepMarkersOffTheStatusBar();

    // ---- board/Economy.cpp: property economy ----
    void setEmptyToStore(int block, int owner, int level);
    void setStoreToEmpty(int block);
    void setEmptyToNeutral(int block, int kind);
    int getTotalProperty(int player);
    int getHowmanyStore(int player);
    int getHowmanyStoreTarget(int player, int storeClass);
    int getBaseincome(int level);
    int getCapacity(int level);
    int getProperty(int level);
    // Store class 0..5 of a level, and the income per turn of that level's class.
    int getStoreClass(int level);
    int getStoreIncome(int level);
    void calcBusinessProfits(int player);
    int getRandomExpensiveStore(int player);

    // ---- board/Shortfall.cpp: cash shortfall and forced sale ----
    bool checkOutOfCash();

    // ---- board/Pieces.cpp: player pieces and turn frame ----
    void setVantPlayer(int p);
    void exchangePlayerZ();
    void setVantPlayturnFrame(bool show);
    bool isFrameInfoBtnShow();
    void showDMInfo();
    void hideDMInfo();

    // ---- rules/Spin.cpp: roulette spin and move ----
    void doDiceRolling();
    // The spin's frame steps, in the order doDiceRolling runs them.
    void spinSlideIn();
    void spinBurstAndLeftCard();
    void spinRightCard();
    void spinShowHand();
    void spinFlourish();
    void spinSlideOutAndPay();
    void paySpinProfit();
    void showSpinNeedleOnly();
    void turnSpinNeedle();
    int getRandomSpincard();
    int getFixedSpincard(int face);
    // Face of the rank the roulette's visible needle points at (shared with the duel).
    int pointedNeedleFace();
    void drawDiceNum(int move, int left, int right);
    int checkSpincardPair();
    // Hand of three spin cards 0..6 and its profit multiplier.
    static int spinHand(int move, int left, int right);
    static float spinHandMultiplier(int hand);
    // The human's chance in percent that a stop deals the face the needle points at.
    static int luckyStopChance(int statA);
    // Enters the spin: the spin panel slides in and the roulette waits for a press.
    void enterSpin(bool armed);
    // Touch-began on the spin screen: presses the roulette (first or third-card spin).
    bool pressSpinRoulette(float x, float y);
    // The release tap: stops a pressed roulette and draws the card. False when the
    // roulette was not pressed, so the tap may still hit the back button.
    bool releaseSpinRoulette();

    // ---- rules/Arrival.cpp: arrival rules ----
    void arrivingAction(int block);

    // ---- rules/ChanceCards.cpp: chance cards, catalogue and draws ----
    int getRandomChanceCard(int group);
    // Next / previous card kind after `from` that the current player holds, within the
    // group's bounds; -1 when there is none (no wrap-around).
    int getNextChanceCard(int from, int group);
    int getPrevChanceCard(int from, int group);
    bool CanOpenFranchise(int kind);

    // ---- rules/CardTargets.cpp: target handlers of card effects ----
    // The target bar under a map pick, shared by every target handler.
    enum MapBarButton { mapBarNone, mapBarPrevious, mapBarNext, mapBarConfirm };
    static MapBarButton mapBarButton(float x, float y);
    // The bar's previous / next move actionBlock to the given search result (kept when -1).
    MapBarButton stepTargetCursor(float x, float y, int previous, int next);
    void confirmTarget();
    void touchesChanceOpen(float x, float y);
    void touchesChanceFranchiseOpen(float x, float y);
    void touchesChanceTollbreak(float x, float y);
    void touchesChanceUpgrade(float x, float y);

    // ---- rules/BlockSearch.cpp: block search queries (-1 when there is none) ----
    int getRandomEnemyStoreBlock(int minLv, int maxLv);
    int getRandomUserStoreBlock(int minLv, int maxLv);
    int getRandomEmptyBlock();
    int getRandomEmptyOwnerBlock();
    int getExpensiveEnemyStoreBlock(int minLv, int maxLv);
    int getChamberBetStoreBlock(int minLv, int maxLv);
    int getNextStoreBlock(int player, int minLv, int maxLv, int from);
    int getPrevStoreBlock(int player, int minLv, int maxLv, int from);
    int getNextEnemyStoreBlock(int player, int minLv, int maxLv, int from);
    int getPrevEnemyStoreBlock(int player, int minLv, int maxLv, int from);
    int getNextAllStoreBlock(int minLv, int maxLv, int from);
    int getPrevAllStoreBlock(int minLv, int maxLv, int from);
    int getNextEmptyBlock(int from);
    int getPrevEmptyBlock(int from);
    int getNextEmptyOwnerBlock(int from);
    int getPrevEmptyOwnerBlock(int from);

    // ---- rules/ChamberGame.cpp: the jewel-chamber duel ----
    int getRandomChambercard();
    int getFixedChambercard(int face);
    void drawChamberCard(int a, int b, int c, int d, int e, int f);
    // 0 when the player's hand wins, 1 when the house's does.
    int checkChambercardPair();
    void doJewelChamberCardPlay();
    // Hand value of three duel cards (no pair-of-sevens rule) and the duel's winner for two
    // hands: 0 the player's, 1 the house's.
    static int chamberHand(const int cards[3]);
    static int chamberWinner(const int house[3], const int player[3]);
    // Jewels a won duel pays for a stake holding storeMoney (r: one random draw).
    static int chamberJewels(int storeMoney, long r);

    // ---- rules/ComputerOpponent.cpp: the computer's decision step and card decisions ----
    // One frame of the computer's play; true when it ended the frame.
    bool doComputerStep();
    // The card the computer's rules would play for player p now, or -1; `usable`, when
    // given, leaves out the kinds the player may not play. They tap nothing (the reference
    // players ask them too) but draw from the generator where the rules draw.
    int AI_chooseCard(int p, int chance, const bool* usable = nullptr);
    int AI_wantsFranchiseCard(int p, const bool* usable = nullptr);
    int AI_wantsDiceCard(int p, const bool* usable = nullptr);
    int AI_wantsFinancingCard(int p, const bool* usable = nullptr);
    int AI_wantsSalesTollCard(int p, const bool* usable = nullptr);
    int AI_wantsDrawpeopleCard(int p, const bool* usable = nullptr);
    int AI_wantsFoodpoisoningCard(int p, const bool* usable = nullptr);
    int AI_wantsOpenCard(int p, const bool* usable = nullptr);
    int AI_wantsUpgradeCard(int p, const bool* usable = nullptr);
    int AI_wantsTripleCard(int p, const bool* usable = nullptr);
    int AI_wantsETCCard(int p, const bool* usable = nullptr);
    // The amount the computer's own-store rule moves for player p at record.targetBlock
    // (positive out of the store).
    int AI_ownStoreAmount(int p);
    // The tap sequence that follows selecting kind.
    static int aiCardStepOf(int kind);
    int AI_haveFranchiseCard(int p);
    int AI_haveDiceCard(int p);
    int AI_haveFinancingCard(int p);
    int AI_haveSalesTollCard(int p);
    int AI_haveDrawpeopleCard(int p);
    int AI_haveFoodpoisoningCard(int p);
    int AI_haveOpenCard(int p);
    int AI_haveUpgradeCard(int p);
    int AI_haveTripleCard(int p);
    int AI_haveETCCard(int p);
    // Taps the card button and selects kind, with the wait and tap sequence that follow.
    int aiPlayCard(int kind, int step);
    // Plays kind for p (-1 plays nothing): its target block where it acts under the piece.
    int aiPlayWanted(int p, int kind);
    // A notice waiting for a tap gets it after the pause; true when one took this frame.
    bool aiAnswerNotices();
    void aiPickTeleportTarget();
    // The action of the computer's state, once its wait is over.
    void aiActByState();
    void aiSpin();
    void aiTurnStart();
    void aiCardStep();
    void aiOwnStore();

    // ---- input/TouchesActions.cpp: the action dispatcher and its shared routines ----
    void touchesActions(int x, int y);
    // The refusal notice, with why (when given) on its middle line.
    void refuseAction(const char* why);
    // In the tutorial: the refusal notice with the lesson's reason on it.
    void refuseInTutorial(const char* why) { refuseAction(why); }
    // A card the purse of jewels cannot pay for.
    void refuseForJewels(int price);
    // In the tutorial: the reason alone, for a roulette stop the lesson did not take.
    void noteInTutorial(const char* why);
    void showReason(const char* why, float x, float y);
    void hideTutorialNote();
    void closeCardBrowser();
    void pickOnMap(int block);
    void payJewels(int cost);
    void showChanceCard(int kind);
    void touchesPause(float x, float y);

    // ---- input/TurnStartTaps.cpp: turn start, spin and the will-outburst reward ----
    void touchesTurnStart(float x, float y);
    void touchesSpin(float x, float y);
    void touchesWillpower(float x, float y);

    // ---- input/ArrivalTaps.cpp: toll, empty lot, HQ and salary ----
    void touchesEnemyStore(float x, float y);
    void touchesEmptyLot(float x, float y);
    void touchesHQ(float x, float y);
    void touchesSalary(float x, float y);

    // ---- input/CardTaps.cpp: card browser and card use (state 2) ----
    void touchesCardBrowser(float x, float y);
    // Shows the held kind in place of the selected one; -1 (an end of the hand) keeps it.
    void browseChanceCard(int kind);
    void useChanceCard();
    void useFranchiseCard(int kind, int price);
    // Takes one card of the kind from the current player and pays its price in jewels.
    void spendChanceCard(int kind, int price);
    void hideShownCard();
    void drawThreeTap();
    void drawTripleCard();
    // Fills luckyDrawBlocks / luckyDrawCount and arms luckyDrawTimer when any store qualifies.
    void chooseLuckyDrawStores();

    // ---- input/OwnStoreTaps.cpp: own store, store bonus panels, teleport ----
    void touchesOwnStore(float x, float y);
    // The tap on store bonus panel 0..4 (sandchick, steak, saladbar, familyresto, buffet).
    void touchesStoreBonus(int panel, float x, float y);
    void touchesChanceTeleport(float x, float y);
    // Places the own-store knob for fundDelta and prints the store and purse after the move.
    void refreshFundSlider();
    void showFundMoved();

    // ---- input/ChamberTaps.cpp: jail, jewel chamber and event block ----
    void touchesJail(float x, float y);
    void touchesChamber(float x, float y);

    // ---- input/MatchTouches.cpp: touch callbacks (design coordinates) ----
    bool onTouchBegan(float x, float y);
    void onTouchMoved(float x, float y);
    void onTouchEnded(float x, float y);
    void onTouchCancelled(float x, float y);
    // Stops this match's frame update and makes a new menu the running scene.
    void switchToMenu();
    // The one finger the match follows; a second finger down at the same time is ignored.
    int touchFinger = -1;

private:
    GameVantoria() : engine::Layer(), VantoriaMembers() {}
    void removeMatchNodes();
};
