// The menu scene: its nodes, its frame update and its one touch handler.
//
// Sections:
//   1. Small helpers
//   2. Creation and set-up
//   3. Leaving
//   4. Frame update and redraws
//   5. Touch handler
#include "menu/MenuScene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "board/StageTable.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "match/SaveNotice.h"
#include "match/Sounds.h"
#include "menu/MenuRects.h"
#include "menu/StageFigures.h"
#include "persistence/ProfileFile.h"
#include "state/GameState.h"
#include "state/ShopState.h"
#include "state/Limits.h"

using engine::Director;

// ===========================================================================
// 1. Small helpers
// ===========================================================================

using engine::setShown;
using engine::shown;

namespace {

constexpr const char* kFont = "fonts/arial.ttf";
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

// Makes a sprite and adds it to parent, which then holds it. The returned pointer is a handle for
// later changes and is valid as long as the node is. The position is relative to the parent, so
// nodes on the shop panel need offsets from it, not screen positions.
engine::Sprite* picture(engine::Node* parent, const char* file, float x, float y, int z, bool shown)
{
    engine::Sprite* s = engine::Sprite::create(file);
    s->setPosition(x, y);
    s->setVisible(shown);
    parent->addChild(s, z);
    return s;
}

// text: what it shows first; a number for a label that will show numbers, so that their
// glyphs are made with the screen.
engine::Label* label(engine::Node* parent, float size, engine::Color3B color, float x, float y, int z, bool shown,
                     const char* text = "")
{
    engine::Label* l = engine::Label::createWithTTF(text, kFont, size);
    l->setTextColor(color);
    l->setPosition(x, y);
    l->setVisible(shown);
    parent->addChild(l, z);
    return l;
}

// Builds text with an outline from five labels: four black copies moved one unit left, right, down
// and up, and the white text in the middle. All share one z, and the white one is added last.
OutlinedLabel outlined(engine::Node* parent, float size, float x, float y, int z, bool shown)
{
    static const float kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    OutlinedLabel o{};
    for (int i = 0; i < 4; ++i)
        o.copies[i] = label(parent, size, kBlack, x + kOffsets[i][0], y + kOffsets[i][1], z, shown);
    o.copies[4] = label(parent, size, kWhite, x, y, z, shown);
    return o;
}

// Which of the five costume pages holds a costume.
int costumePageOf(int costume)
{
    // Four costumes to a page, so costume 7 is on page 1. Anything outside 0 to 15 gives page 4,
    // even a number that is no costume, so the result can be used as an index into costumePagePic.
    if (costume >= 0 && costume <= 15) return costume / 4;
    return 4;
}

}  // namespace

// The text is formatted once and given to all five copies, so outline and middle can't differ.
// Text longer than 95 characters is cut off. Null copies are skipped, so a label that has no nodes
// ignores the call.
void OutlinedLabel::setFormat(const char* fmt, ...)
{
    char text[96];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    for (engine::Label* l : copies)
        if (l) l->setString(text);
}

void OutlinedLabel::setVisible(bool on)
{
    for (engine::Label* l : copies)
        if (l) l->setVisible(on);
}

void saveMenuProfile()
{
    // The outcome of the write goes to noteSaved and not to the caller, so callers carry on with
    // the values in memory whether or not the profile reached the disk.
    noteSaved(saveConfig(), kProgressNotSaved);
}

void playMenuSound()
{
    if (config.soundOn) engine::Audio::playEffect(kSndButton);
}

// ===========================================================================
// 2. Creation and set-up
// ===========================================================================

engine::Scene* MenuScene::scene()
{
    engine::Scene* s = engine::Scene::create();
    // If create fails the scene is still returned, without a menu in it.
    if (MenuScene* layer = create()) s->addChild(layer);
    return s;
}

// Set-up that can fail is kept in init, outside the constructor. A layer whose init fails is
// deleted here, so the caller gets either null or a layer ready to be added to a scene.
MenuScene* MenuScene::create()
{
    MenuScene* layer = new MenuScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return layer;
}

// Creates the nodes once; later methods show, hide, move and rewrite them, so this must come
// before any redraw. The z values stack the screens in layers: main menu 0 to 19, stage select 20
// to 22, shop 30 to 33, confirmations 48 to 53, costume purchase 60 and 61, help book 98 and 99. A
// new node needs a z inside its own screen's range.
void MenuScene::buildNodes()
{
    char file[64];
    background = picture(this, "grp/mainmenu.png", 480, 320, 0, true);
    soundOffMark = picture(this, "grp/titlemenubutton7.png", 930, 30, 1, !config.soundOn);
    // Marked off when either switch is off, because the music button does nothing while the sound
    // is off. The sound button repeats this test.
    musicOffMark = picture(this, "grp/titlemenubutton6.png", 839, 30, 1, !config.soundOn || !config.musicOn);

    static const float kAbilityX[3] = {494, 619, 744};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(file, sizeof file, "grp/titlemenubutton%d.png", i + 1);
        abilityPanel[i] = picture(this, file, kAbilityX[i], 289, 5, false);
    }
    resetPanel = picture(this, "grp/titlemenubutton4.png", 885, 303, 5, false);
    expPanel = picture(this, "grp/titlemenubutton5.png", 678, 130, 5, false);

    stagePanel = picture(this, "grp/stage_base.png", 480, 320, 20, false);
    // Stage 1 has no picture of its own here, so index 0 belongs to stage 2. Five stages make a
    // row: stage 7 is in column 1 of row 1, at 313, 322, which is the middle of the tile
    // stageButton(6) tests.
    for (int s = 2; s <= 10; ++s) {
        std::snprintf(file, sizeof file, "grp/stagec%d_vela.png", s - 1);
        stagePic[s - 2] = picture(this, file, ((s - 1) % 5) * 167 + 146, 487 - ((s - 1) / 5) * 165, 21, false);
    }
    stageCursor = picture(this, "grp/checkmark.png", 146, 552, 22, false);

    gaugeLabel = outlined(this, 22, 126, 609, 19, true);
    jewelLabel = outlined(this, 22, 311, 609, 19, true);
    moneyLabel = outlined(this, 22, 499, 609, 19, true);
    static const float kAbilityLabelY[3] = {506, 446, 385};
    for (int i = 0; i < 3; ++i) abilityLabel[i] = outlined(this, 26, 856, kAbilityLabelY[i], 7, true);
    skillPointLabel = label(this, 24, kBlack, 780, 337, 7, true);
    levelLabel = label(this, 24, kBlack, 599, 219, 7, true);
    expLabel = label(this, 20, kBlack, 819, 222, 7, true);
    expGauge = picture(this, "grp/titlemenugaugebar.png", 722, 222, 5, true);
    expGauge->setAnchorPoint(0, 0.5f);

    stageMoneyLabel[0] = outlined(this, 20, 523, 195, 21, false);
    stageMoneyLabel[1] = outlined(this, 20, 842, 194, 21, false);
    // Rival and player abilities in two rows; the goal beside them, the reward in its own panel.
    for (int i = 0; i < 9; ++i)
        stageDetailLabel[i] = label(this, 18, kBlack, kStageFigures[i].labelX, kStageFigures[i].labelY, 21, false, "0");

    static const float kPopPos[kMenuPopups][2] = {{480, 415}, {480, 415}, {480, 415},
                                                  {292, 476}, {359, 386}, {115, 40}};
    for (int k = 1; k <= kMenuPopups; ++k) {
        std::snprintf(file, sizeof file, "grp/titlemenupop%d.png", k);
        // The first four popups get z 51 down to 48, above the panels. The last two get 7 and stay
        // at the level of the main menu.
        popup[k - 1] = picture(this, file, kPopPos[k - 1][0], kPopPos[k - 1][1], k <= 4 ? 52 - k : 7, false);
    }
    resetCostLabel = label(this, 20, kWhite, 497, 432, 53, false);

    for (int p = 1; p <= 13; ++p) {
        std::snprintf(file, sizeof file, "grp/help_vela%d.png", p);
        helpPagePic[p - 1] = picture(this, file, 480, 320, 99, false);
    }
    helpFrame = picture(this, "grp/helpbase_vela.png", 480, 320, 98, false);

    // The shop panel; the costume pages live on it.
    shopPanel = picture(this, "grp/shop_base.png", 480, 320, 30, false);
    for (int p = 1; p <= 5; ++p) {
        std::snprintf(file, sizeof file, "grp/costume_page%d.png", p);
        costumePagePic[p - 1] = picture(shopPanel, file, 0, 0, 1, false);
    }
    for (int i = 0; i < 4; ++i) costumeLockPic[i] = picture(shopPanel, "grp/costume_lock.png", 194 + 164 * i - 480, 304 - 320, 2, false);
    costumeSelectFrame = picture(shopPanel, "grp/costume_select.png", 194 - 480, 304 - 320, 3, false);
    for (int i = 0; i < 4; ++i) {
        // Visible from the start, unlike the hint: each slot has a state text, and the hidden shop
        // panel keeps it off the screen until the shop opens.
        costumeStateLabel[i] = label(shopPanel, 15, kWhite, 194 + 164 * i - 480, 232 - 320, 4, true);
        costumeHintLabel[i] = label(shopPanel, 13, kWhite, 194 + 164 * i - 480, 284 - 320, 4, false);
    }
    shopAdCover = picture(this, "grp/shop_adcover.png", 825, 490, 32, false);
    static const float kPriceX[3] = {145, 365, 585};
    for (int i = 0; i < 3; ++i) shopPriceLabel[i] = label(this, 18, kWhite, kPriceX[i], 462, 33, false);
    shopStatusLabel = label(this, 22, kBlack, 480, 170, 33, false);
    // The shop's globals name this menu's labels while it exists.
    for (int i = 0; i < kPackCount; ++i) iap_price_txt[i] = shopPriceLabel[i];
    iap_txt = shopStatusLabel;
    costumeBuyDialog = picture(this, "grp/costume_buy.png", 480, 320, 60, false);
    costumePriceLabel = label(this, 20, kBlack, 494, 372, 61, false);

    for (int c = 0; c < kCostumes; ++c) {
        // Files are numbered in pairs: costume 5 is charactor3_2. One picture is made for each
        // costume, and wearing another switches which one is visible instead of loading a new one.
        std::snprintf(file, sizeof file, "grp/charactor%d_%d.png", c / 2 + 1, c % 2 + 1);
        characterPic[c] = picture(this, file, 500, 442, 7, c == config.costume);
        characterPic[c]->setScale(1.5f);
    }
    continueButton = picture(this, "grp/menu_continue.png", 190, 231, 5, false);
}

// The order matters. The nodes must exist before anything is shown or written, and the costume
// bonuses must be known before RedrawMenuInfos prints them. Returning false makes create delete
// the layer.
bool MenuScene::init()
{
    if (!Layer::init()) return false;
    buildNodes();
    // This does more than look: findSavedMatch may remove a finished save or set a damaged one
    // aside, so opening the menu can change files.
    setShown(continueButton, findSavedMatch());
    applyCostumeStat();
    RedrawMenuInfos();
    redrawExperience();
    consumePendingPacks();  // also clears the purchase flags and state
    shopBlink = 0;
    frameCounter = 0;
    pendingExpSmall = pendingExpLarge = 0;
    expChoice = 0;
    leaving = false;
    // The shop starts on the page of the worn costume. The field is set before the redraw because
    // the captions read it.
    costumePage = costumePageOf(config.costume);
    RedrawCostumePanel(costumePage);
    // Scheduled last, so that the first frame finds the counters at zero and the nodes in place.
    scheduleUpdate([this](float dt) { updateGame(dt); });
    return true;
}

// Buttons act on release. onTouchBegan accepts each touch, so its end is reported here too,
// wherever it lands; moves are ignored, and a cancelled touch presses nothing. The listener is
// added on entering and removed in onExit, so it is there just while the menu is on stage.
void MenuScene::onEnter()
{
    Layer::onEnter();
    engine::TouchListener listener;
    listener.swallowTouches = true;
    listener.onTouchBegan = [this](const engine::Touch& t) { return onTouchBegan(t.location.x, t.location.y); };
    listener.onTouchMoved = [](const engine::Touch&) {};
    listener.onTouchEnded = [this](const engine::Touch& t) { onTouchEnded(t.location.x, t.location.y); };
    listener.onTouchCancelled = [](const engine::Touch&) {};
    Director::getInstance().addTouchListener(this, listener);
}

// ===========================================================================
// 3. Leaving
// ===========================================================================

void MenuScene::onExit()
{
    // Touches and the frame update stop first, because both use the nodes that are about to be
    // removed.
    Director::getInstance().removeTouchListeners(this);
    unscheduleUpdate();
    // The globals are cleared only where they still point to this menu's labels. If another menu
    // has been built in the meantime and has put its own labels there, those stay. This must come
    // before shopPriceLabel and shopStatusLabel are reset, or there would be nothing to compare
    // with.
    for (int i = 0; i < kPackCount; ++i)
        if (iap_price_txt[i] == shopPriceLabel[i]) iap_price_txt[i] = nullptr;
    if (iap_txt == shopStatusLabel) iap_txt = nullptr;
    removeAllChildren();
    // The handles die with the nodes.
    background = soundOffMark = musicOffMark = resetPanel = expPanel = expGauge = nullptr;
    stagePanel = stageCursor = helpFrame = shopPanel = shopAdCover = costumeSelectFrame = costumeBuyDialog = nullptr;
    skillPointLabel = levelLabel = expLabel = resetCostLabel = shopStatusLabel = costumePriceLabel = nullptr;
    std::fill(std::begin(abilityPanel), std::end(abilityPanel), nullptr);
    std::fill(std::begin(popup), std::end(popup), nullptr);
    std::fill(std::begin(characterPic), std::end(characterPic), nullptr);
    std::fill(std::begin(stagePic), std::end(stagePic), nullptr);
    std::fill(std::begin(helpPagePic), std::end(helpPagePic), nullptr);
    std::fill(std::begin(costumePagePic), std::end(costumePagePic), nullptr);
    std::fill(std::begin(costumeLockPic), std::end(costumeLockPic), nullptr);
    std::fill(std::begin(costumeStateLabel), std::end(costumeStateLabel), nullptr);
    std::fill(std::begin(costumeHintLabel), std::end(costumeHintLabel), nullptr);
    std::fill(std::begin(shopPriceLabel), std::end(shopPriceLabel), nullptr);
    std::fill(std::begin(stageDetailLabel), std::end(stageDetailLabel), nullptr);
    // An empty OutlinedLabel holds five null copies, which its setters skip.
    for (OutlinedLabel* o : {&gaugeLabel, &jewelLabel, &moneyLabel, &abilityLabel[0], &abilityLabel[1], &abilityLabel[2],
                             &stageMoneyLabel[0], &stageMoneyLabel[1]})
        *o = OutlinedLabel{};
    // Comes after the nodes are gone, since a texture still held by a sprite would not count as
    // unused.
    Director::getInstance().purgeCachedData();  // drops the unused textures as well
    Layer::onExit();
}

// ===========================================================================
// 4. Frame update and redraws
// ===========================================================================

void MenuScene::updateGame(float)
{
    updateShopCredits();
    // Bought experience flows in over a few frames; the profile is saved once it is all in.
    if (pendingExpSmall > 0) {
        // The last step takes just what is left, so the counter lands exactly on zero and the save
        // runs once. 250 points at 10 a frame take 25 frames, and so do the 2500 of the large
        // offer at 100 a frame.
        const int step = pendingExpSmall < 10 ? pendingExpSmall : 10;
        pendingExpSmall -= step;
        addExperience(step);
        if (pendingExpSmall == 0) saveMenuProfile();
    }
    if (pendingExpLarge > 0) {
        const int step = pendingExpLarge < 100 ? pendingExpLarge : 100;
        pendingExpLarge -= step;
        addExperience(step);
        if (pendingExpLarge == 0) saveMenuProfile();
    }
    updateShopState();
    ++frameCounter;
}

void MenuScene::RedrawMenuInfos()
{
    gaugeLabel.setFormat("%d/%d", config.gaugePoints, 30);
    jewelLabel.setFormat("%d", config.jewels);
    moneyLabel.setFormat("%d", config.totalMoney);
    // Base and bonus are shown apart, as in "12 (+3)", because skill points raise the base alone
    // and the bonus changes with the costume. The stage select shows their sum.
    const int base[3] = {config.baseStatA, config.baseStatB, config.baseStatC};
    const int bonus[3] = {config.costumeStatA, config.costumeStatB, config.costumeStatC};
    for (int i = 0; i < 3; ++i) {
        if (bonus[i] >= 1)
            abilityLabel[i].setFormat("%d (+%d)", base[i], bonus[i]);
        else
            abilityLabel[i].setFormat("%d", base[i]);
    }
    if (skillPointLabel) skillPointLabel->setFormat("%d", config.skillPoints);
    redrawCostumeCaptions();  // the jewels decide what a locked costume's hint says
}

// Opens, refreshes and closes the stage select. With true it can be called again while open to
// show another choice. The rival, goal and reward figures come from record, so ResetStageStats
// must have run for the selected stage before.
void MenuScene::showStageSelect(bool on)
{
    setShown(stagePanel, on);
    // stagePic[i] belongs to stage i + 2 and shows once that stage is open: with 3 stages open,
    // indexes 0 and 1 are visible.
    for (int i = 0; i < 9; ++i) setShown(stagePic[i], config.stagesOpen < i + 2 ? false : on);
    const int sel = record.selectedStage;
    if (stageCursor) {
        // The same grid as the tiles, with the mark 65 above the middle of the picture: stage 7
        // puts it at 313, 387.
        stageCursor->setPosition(((sel - 1) % 5) * 167 + 146, 552 - ((sel - 1) / 5) * 165);
        stageCursor->setVisible(on);
    }
    stageMoneyLabel[0].setFormat("%d", getStageOpenMoney(config.stagesOpen));
    stageMoneyLabel[1].setFormat("%d", config.totalMoney);
    stageMoneyLabel[0].setVisible(on);
    stageMoneyLabel[1].setVisible(on);
    // The order must match kStageFigures, which gives each label its place by the same index:
    // three rival abilities, three of the player with the costume bonus added, the goal and two
    // rewards.
    const int values[9] = {record.rivalStatA,
                           record.rivalStatB,
                           record.rivalStatC,
                           config.baseStatA + config.costumeStatA,
                           config.baseStatB + config.costumeStatB,
                           config.baseStatC + config.costumeStatC,
                           record.goalCash,
                           record.rewardJewels,
                           record.rewardMoney};
    for (int i = 0; i < 9; ++i) {
        if (!stageDetailLabel[i]) continue;
        stageDetailLabel[i]->setFormat("%d", values[i]);
        stageDetailLabel[i]->setVisible(on);
    }
}

// ===========================================================================
// 5. Touch handler
// ===========================================================================
// The first case that applies takes the tap: 1. the experience offer, 2. the ability
// confirmation, 3. the reset confirmation, 4. the costume purchase, 5. the stage panel, 6. the
// help book, 7. the shop, and last 8. the main menu.

bool MenuScene::onTouchBegan(float, float) { return true; }

// Hides the panels behind the ability and reset choices. Their popups are closed by the caller.
void MenuScene::closeChoicePanels()
{
    for (engine::Sprite* p : abilityPanel) setShown(p, false);
    setShown(resetPanel, false);
}

// 1. The experience offer, and its confirmation.
bool MenuScene::touchesExpOffer(float x, float y)
{
    if (!shown(popup[popExpOffer])) return false;
    // The offer stays visible under its confirmation, and that tells this use of popConfirm from
    // the one for abilities. This is why the offer must be tested before touchesAbilityConfirm,
    // which looks at popConfirm alone.
    if (shown(popup[popConfirm])) {
        const bool yes = kPopYes.hit(x, y);
        const bool no = kPopNo.hit(x, y);
        if (yes) {
            playMenuSound();
            // The jewels go at once, while the experience is only put in the counter that
            // updateGame works off; the save follows when it reaches zero. The price is not
            // checked again: the large offer needs 50 jewels to be picked, and the offer opens
            // with 5 or more.
            if (expChoice == 2) {
                config.jewels -= 50;
                pendingExpLarge = 2500;
            } else {
                config.jewels -= 5;
                pendingExpSmall = 250;
            }
            RedrawMenuInfos();
        }
        if (yes || no) {
            if (no) playMenuSound();
            setShown(popup[popConfirm], false);
            setShown(popup[popExpOffer], false);
            setShown(expPanel, false);
        }
        // A tap beside both buttons is taken as well, so the menu below can't react while a
        // question is open.
        return true;
    }
    if (kLargeExpOption.hit(x, y)) {
        playMenuSound();
        if (config.jewels > 49) {
            expChoice = 2;
            setShown(popup[popConfirm], true);
        }
    } else if (kSmallExpOption.hit(x, y)) {
        playMenuSound();
        expChoice = 1;
        setShown(popup[popConfirm], true);
    } else if (kExpOfferClose.hit(x, y)) {
        playMenuSound();
        setShown(popup[popExpOffer], false);
        setShown(expPanel, false);
    }
    return true;
}

// 2. Raising an ability.
bool MenuScene::touchesAbilityConfirm(float x, float y)
{
    if (!shown(popup[popConfirm])) return false;
    const bool yes = kPopYes.hit(x, y);
    const bool no = kPopNo.hit(x, y);
    // abilityChoice counts from 1; the reset button sets it to 4, which this test keeps out of the
    // array. The upper limit of an ability is checked in touchesMainMenu before the question
    // opens.
    if (yes && abilityChoice >= 1 && abilityChoice <= 3 && config.skillPoints > 0) {
        int* stat[3] = {&config.baseStatA, &config.baseStatB, &config.baseStatC};
        *stat[abilityChoice - 1] += 1;
        config.skillPoints -= 1;
        RedrawMenuInfos();
        saveMenuProfile();
    }
    // Yes closes the question even if nothing was raised, so each further point takes a new tap on
    // the ability.
    if (yes || no) {
        playMenuSound();
        setShown(popup[popConfirm], false);
        closeChoicePanels();
    }
    return true;
}

// 3. Resetting the abilities for `level` jewels.
bool MenuScene::touchesResetConfirm(float x, float y)
{
    if (!shown(popup[popReset])) return false;
    const bool yes = kPopYes.hit(x, y);
    const bool no = kPopNo.hit(x, y);
    if (yes) {
        playMenuSound();
        // With too few jewels the question stays open and nothing changes; No closes it.
        if (config.jewels < config.level) return true;
        for (int* stat : {&config.baseStatA, &config.baseStatB, &config.baseStatC}) {
            if (*stat > 1) {
                // Each ability goes back to 1 and returns the points above that: 5, 1 and 3 give
                // back 4 + 0 + 2 = 6. The sum is made in 64 bits so that it can't overflow before
                // the clamp.
                config.skillPoints = clampInt(config.skillPoints + (*stat - 1LL), 0, kSkillPointsMax);
                *stat = 1;
            }
        }
        config.jewels -= config.level;
        RedrawMenuInfos();
        saveMenuProfile();
    } else if (no) {
        playMenuSound();
    }
    if (yes || no) {
        setShown(popup[popReset], false);
        setShown(resetCostLabel, false);
        closeChoicePanels();
    }
    return true;
}

// 5. The stage select.
bool MenuScene::touchesStagePanel(float x, float y)
{
    // The panel is still visible after the start button was used. Without the test for leaving, a
    // second tap could start the match again; onTouchEnded keeps such a tap from the main menu
    // too.
    if (!shown(stagePanel) || leaving) return false;
    if (kStageStartButton.hit(x, y)) {
        playMenuSound();
        startChosenMatch();
    } else if (kStageBackButton.hit(x, y)) {
        playMenuSound();
        showStageSelect(false);
    }
    // After start and back: a tap that starts the match may also pick a stage.
    for (int i = 0; i < 10 && i < config.stagesOpen; ++i) {
        // The loop ends at the open stages, so the tile of a closed one does not respond. Tile i
        // stands for stage i + 1.
        if (stageButton(i).hit(x, y)) {
            playMenuSound();
            // The choice is stored and its figures are filled in before the redraw, which reads
            // both from record.
            record.selectedStage = i + 1;
            ResetStageStats(i + 1);
            showStageSelect(true);
            break;
        }
    }
    return true;
}

// 6. The help book.
bool MenuScene::touchesHelpBook(float x, float y)
{
    if (!helpOpen) return false;
    if (kHelpPrevious.hit(x, y)) {
        playMenuSound();
        setShown(helpPagePic[helpPage], false);
        // There are 13 pages, 0 to 12. At either end the same page is hidden and shown again, so
        // the book does not wrap around.
        helpPage = helpPage > 0 ? helpPage - 1 : 0;
        setShown(helpPagePic[helpPage], true);
    } else if (kHelpNext.hit(x, y)) {
        playMenuSound();
        setShown(helpPagePic[helpPage], false);
        helpPage = helpPage < 12 ? helpPage + 1 : 12;
        setShown(helpPagePic[helpPage], true);
    } else if (kHelpClose.hit(x, y)) {
        playMenuSound();
        setShown(helpPagePic[helpPage], false);
        setShown(helpFrame, false);
        helpOpen = false;
    }
    return true;
}

void MenuScene::onTouchEnded(float x, float y)
{
    // The chain stops at the first handler that returns true, so the order here decides who gets a
    // tap when several screens are visible. The costume purchase must come before the shop, whose
    // panel is still visible under it and whose slots would otherwise take the tap.
    if (touchesExpOffer(x, y) || touchesAbilityConfirm(x, y) || touchesResetConfirm(x, y) ||
        touchesCostumeDialog(x, y) || touchesStagePanel(x, y) || touchesHelpBook(x, y))
        return;
    // 7. The shop: packs, ads and closing are the shop's; pages and slots are the costumes'.
    if (shown(shopPanel)) {
        // While the shop is open the tap ends here, even if neither handler used it.
        if (!touchesShop(x, y)) touchesCostumePanel(x, y);
        return;
    }
    // 8. The main menu.
    if (!leaving) touchesMainMenu(x, y);
}

// Works in three steps: the start choice, then the buttons, then what was chosen. A tap beside
// both options closes the choice and still goes on to the buttons, so a tap at 100, 150 closes it
// and opens the help book with one touch.
void MenuScene::touchesMainMenu(float x, float y)
{
    enum { none, newGame, tutorial } choice = none;
    // Tested before the start button because the two options lie partly over it. The other way
    // round, picking New game would count as another tap on Start.
    if (shown(popup[popStartChoice])) {
        if (kNewGameOption.hit(x, y)) {
            playMenuSound();
            setShown(popup[popStartChoice], false);
            choice = newGame;
        } else if (kTutorialOption.hit(x, y)) {
            playMenuSound();
            choice = tutorial;
        } else {
            setShown(popup[popStartChoice], false);
        }
    } else if (kStartButton.hit(x, y)) {
        playMenuSound();
        setShown(popup[popStartChoice], true);
    }

    if (touchesContinue(x, y)) {
        return;
    } else if (kHelpButton.hit(x, y)) {
        playMenuSound();
        helpOpen = true;
        helpPage = 0;
        setShown(helpFrame, true);
        setShown(helpPagePic[0], true);
    } else if (kMusicButton.hit(x, y)) {
        if (config.soundOn) {
            playMenuSound();
            config.musicOn = !config.musicOn;
            setShown(musicOffMark, !config.musicOn);
            saveMenuProfile();
        }
    } else if (kSoundButton.hit(x, y)) {
        playMenuSound();  // heard only when switching off
        config.soundOn = !config.soundOn;
        setShown(soundOffMark, !config.soundOn);
        setShown(musicOffMark, !config.soundOn || !config.musicOn);
        saveMenuProfile();
    } else if (kShopButton.hit(x, y) || kShopPlusButton.hit(x, y)) {
        openShopFromMenu();
        costumePage = costumePageOf(config.costume);
        RedrawCostumePanel(costumePage);
        setShown(shopPanel, true);
    } else if (kExperienceButton.hit(x, y)) {
        // No new offer while bought experience is still flowing in, and none from level 99 on. The
        // popup needs 5 jewels, the price of the small option, which is therefore not checked
        // again later.
        if (pendingExpSmall == 0 && pendingExpLarge == 0 && config.level <= 98) {
            playMenuSound();
            setShown(expPanel, true);
            if (config.jewels > 4) setShown(popup[popExpOffer], true);
        }
    } else if (kAbilityButton[0].hit(x, y) || kAbilityButton[1].hit(x, y) || kAbilityButton[2].hit(x, y)) {
        const int values[3] = {config.baseStatA, config.baseStatB, config.baseStatC};
        for (int i = 0; i < 3; ++i) {
            // Without a skill point the buttons are silent. With one, the panel is shown, but the
            // question to raise the ability comes up only below 99.
            if (!kAbilityButton[i].hit(x, y) || config.skillPoints <= 0) continue;
            playMenuSound();
            setShown(abilityPanel[i], true);
            if (values[i] < 99) {
                abilityChoice = i + 1;
                setShown(popup[popConfirm], true);
            }
        }
    } else if (kResetButton.hit(x, y)) {
        playMenuSound();
        setShown(resetPanel, true);
        // Outside 1 to 3, so no ability counts as chosen. The price shown is the level in jewels;
        // whether the player has them is checked when Yes is tapped.
        abilityChoice = 4;
        setShown(popup[popReset], true);
        if (resetCostLabel) {
            resetCostLabel->setFormat("%d", config.level);
            resetCostLabel->setVisible(true);
        }
    } else if (kAdButton.hit(x, y)) {
        offerRewardAd();
    }

    // 9. What the start choice picked.
    if (choice == newGame) {
        // Suggests the newest open stage: with 4 open, stage 4. A count outside 1 to 10 falls back
        // to stage 1. The match itself begins with the start button of the stage select.
        const int open = config.stagesOpen;
        record.selectedStage = open >= 1 && open <= 10 ? open : 1;
        tutorialOn = false;
        ResetStageStats(record.selectedStage);
        showStageSelect(true);
    } else if (choice == tutorial) {
        // The tutorial skips the stage select and starts at once on stage 1.
        record.selectedStage = 1;
        tutorialOn = true;
        startChosenMatch();
    }
}

void MenuScene::startChosenMatch()
{
    // Set first, so that later taps can't start a second match while the scene is being left. The
    // frame update stops before the save, so it can't change the profile after it is stored.
    leaving = true;
    unscheduleUpdate();
    // Leaving the menu stores what was bought in it.
    saveMenuProfile();
    // A stage outside 1 to 10 becomes 1, not the nearest one: 11 gives stage 1.
    const int stage = record.selectedStage >= 1 && record.selectedStage <= 10 ? record.selectedStage : 1;
    startMatch(tutorialOn ? 1 : stage, tutorialOn);
}
