// The menu between matches: the profile, abilities, experience, help, switches, the shop with
// its costume pages, and the stage select that starts a match.
//
// Sections name the file that defines the member functions:
//   menu/MenuScene.cpp   set-up, leaving, the frame update, the touch handler
//   menu/Costumes.cpp    experience and levels, costume bonuses, the costume pages
//   menu/StartMatch.cpp  starting a match (the stage table is board/StageTable.h)
//   menu/Shop.cpp        shop and rewarded ads
//
// Every node is built hidden (or shown, as the menu starts) at set-up and only shown, hidden
// or relabelled afterwards. The members are public: tests and the shop read and set them.
#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

// A white text over four black copies one pixel left, right, below and above it.
struct OutlinedLabel {
    engine::Label* copies[5];  // the four black copies, then the white text on top

    void setFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void setVisible(bool on);
    bool isVisible() const { return copies[4] && copies[4]->isVisible(); }
    // The white text, which is what a player reads.
    const engine::Label* text() const { return copies[4]; }
};

// Popups "grp/titlemenupop%d.png", by their picture number minus one.
enum MenuPopup : int {
    popConfirm = 0,     // yes/no of an ability or experience purchase
    popExpOffer = 1,    // the experience offer
    popReset = 2,       // the reset confirmation
    popStartChoice = 3, // new game or tutorial
    popAdBadge = 4,     // rewarded-ad badge of the main menu
    popAdButton = 5,    // rewarded-ad button of the main menu
    kMenuPopups = 6,
};

class MenuScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static MenuScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- menu/MenuScene.cpp ----
    // Once per frame: shop credits, pending experience, the purchase state, the frame counter.
    void updateGame(float dt);
    // The gauge, jewel, money, ability and skill-point labels from the profile.
    void RedrawMenuInfos();
    // Shows or hides the stage panel with the open stages, the cursor and the stage figures.
    void showStageSelect(bool show);
    bool onTouchBegan(float x, float y);
    void onTouchEnded(float x, float y);

    // ---- menu/Costumes.cpp ----
    // Adds n experience points: any number of levels at once, level and skill points stop at 99.
    void addExperience(int n);
    // The level, skill-point and experience labels and the gauge from the profile.
    void redrawExperience();
    // The three costume bonuses of the worn costume.
    static void applyCostumeStat();
    // Shows costume page `page` (0..4) with its locks and the frame round the worn costume.
    void RedrawCostumePanel(int page);
    // Each slot's caption of the shown page: worn, owned, or its price and how it is had.
    void redrawCostumeCaptions();
    // Taps on the purchase dialog (true while it is shown), and on the page buttons and slots.
    bool touchesCostumeDialog(float x, float y);
    bool touchesCostumePanel(float x, float y);

    // ---- menu/StartMatch.cpp ----
    // Sets the records exactly as starting a stage (or the tutorial) from the menu does,
    // and replaces the running scene by a new match.
    static void startMatch(int stage, bool tutorial);
    // The record part of startMatch alone: the next match scene created deals this stage.
    static void prepareMatch(int stage, bool tutorial);

    // ---- menu/ContinueMatch.cpp: continuing a saved match ----
    // True when the save can be continued. A damaged save is set aside as ".bad" and a
    // finished one removed, so neither is offered.
    static bool findSavedMatch();
    // Loads the save and replaces the running scene by the match rebuilt from it; false
    // (nothing changed) when there is no match to continue.
    static bool continueMatch();
    // The Continue button's tap on the main menu; true when it was hit.
    bool touchesContinue(float x, float y);

    // ---- menu/Shop.cpp: shop and rewarded ads ----
    // Menu update steps that come before the pending experience: a credited purchase, a
    // finished rewarded ad, the ad offer and its cool-down.
    void updateShopCredits();
    // Menu update step after the pending experience: the purchase state.
    void updateShopState();
    // Set-up: packs bought but not consumed go to the host's consume method.
    void consumePendingPacks();
    // A tap while the shop panel is open; true when the shop took it. The shop plays the
    // button sound of the taps it takes.
    bool touchesShop(float x, float y);
    // The main menu's Shop or + button: asks the store for prices and opens the panel.
    void openShopFromMenu();
    // The main menu's free-jewels button: shows an ad when one is offered.
    void offerRewardAd();
    // Shows the shop panel and its price labels; the ad cover when no ad is offered.
    void openShop();
    int shownPriceRevision = 0;  // of iap_price_str, as the price labels show it

    // ---- state ----
    int helpPage = 0;         // 0..12
    bool helpOpen = false;
    int costumePage = 0;      // 0..4
    int costumeToBuy = -1;    // the costume the purchase dialog asks about
    int abilityChoice = 0;    // 1..3 an ability, 4 the reset
    int expChoice = 0;        // 1 the small offer, 2 the large one
    int pendingExpSmall = 0;  // added 10 per frame
    int pendingExpLarge = 0;  // added 100 per frame
    bool leaving = false;     // a match is being started
    int shopBlink = 0;
    int frameCounter = 0;

    // ---- nodes: main menu ----
    engine::Sprite* background = nullptr;      // "grp/mainmenu.png"
    engine::Sprite* soundOffMark = nullptr;    // "grp/titlemenubutton7.png"
    engine::Sprite* musicOffMark = nullptr;    // "grp/titlemenubutton6.png"
    engine::Sprite* abilityPanel[3] = {};      // "grp/titlemenubutton%d.png", 1..3
    engine::Sprite* resetPanel = nullptr;      // "grp/titlemenubutton4.png"
    engine::Sprite* expPanel = nullptr;        // "grp/titlemenubutton5.png"
    OutlinedLabel gaugeLabel{};
    OutlinedLabel jewelLabel{};
    OutlinedLabel moneyLabel{};
    OutlinedLabel abilityLabel[3]{};
    engine::Label* skillPointLabel = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* expLabel = nullptr;
    engine::Sprite* expGauge = nullptr;        // "grp/titlemenugaugebar.png", cut to the experience
    engine::Sprite* popup[kMenuPopups] = {};   // "grp/titlemenupop%d.png", 1..6
    engine::Label* resetCostLabel = nullptr;
    engine::Sprite* characterPic[20] = {};     // "grp/charactor%d_%d.png", the worn one shown
    engine::Sprite* continueButton = nullptr;  // "grp/menu_continue.png", while a saved match waits

    // ---- nodes: stage select ----
    engine::Sprite* stagePanel = nullptr;      // "grp/stage_base.png"
    engine::Sprite* stagePic[9] = {};          // stages 2..10, "grp/stagec%d_vela.png", 1..9
    engine::Sprite* stageCursor = nullptr;     // "grp/checkmark.png"
    OutlinedLabel stageMoneyLabel[2]{};        // money that opens the next stage, money won
    // Rival A, B, C; player A, B, C; goal cash, reward jewels, reward money.
    engine::Label* stageDetailLabel[9] = {};

    // ---- nodes: help book ----
    engine::Sprite* helpPagePic[13] = {};      // "grp/help_vela%d.png", 1..13
    engine::Sprite* helpFrame = nullptr;       // "grp/helpbase_vela.png"

    // ---- nodes: shop and costumes ----
    // The costume pages, locks and frame are children of the shop panel, so they come and go
    // with it; their positions are relative to the panel's centre (480, 320).
    engine::Sprite* shopPanel = nullptr;        // "grp/shop_base.png"
    engine::Sprite* shopAdCover = nullptr;      // "grp/shop_adcover.png"
    engine::Label* shopPriceLabel[3] = {};      // pack prices sent by the host
    engine::Label* shopStatusLabel = nullptr;   // the shop's status text
    engine::Sprite* costumePagePic[5] = {};     // "grp/costume_page%d.png", 1..5
    engine::Sprite* costumeLockPic[4] = {};     // "grp/costume_lock.png", one per slot
    engine::Sprite* costumeSelectFrame = nullptr;  // "grp/costume_select.png"
    engine::Sprite* costumeBuyDialog = nullptr;    // "grp/costume_buy.png"
    engine::Label* costumePriceLabel = nullptr;
    engine::Label* costumeStateLabel[4] = {};   // per slot: "Wearing", "Owned...", or the price
    engine::Label* costumeHintLabel[4] = {};    // per locked slot: buy, jewels short, or its stage

private:
    MenuScene() = default;
    void buildNodes();
    void startChosenMatch();
    // The cases of onTouchEnded, in its order; each is true when it took the tap.
    bool touchesExpOffer(float x, float y);
    bool touchesAbilityConfirm(float x, float y);
    bool touchesResetConfirm(float x, float y);
    bool touchesStagePanel(float x, float y);
    bool touchesHelpBook(float x, float y);
    void closeChoicePanels();
    void touchesMainMenu(float x, float y);
};
// Saves the profile; a failed save is reported on stderr and the game goes on.
void saveMenuProfile();
// The button sound, when sound is on.
void playMenuSound();
