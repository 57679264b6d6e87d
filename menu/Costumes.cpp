// Experience and levels, the costume bonuses, and the costume pages of the shop panel.
#include "menu/MenuScene.h"

#include "menu/MenuRects.h"
#include "state/GameState.h"
#include "state/Limits.h"

using engine::setShown;

// Adds n points and turns each full bar into a level, so one call can pass several. At level 1
// with 90 of 100, adding 250 makes 340: 100 goes for level 2, 150 for level 3, and 90 of 200
// remain. Saving is left to the caller.
void MenuScene::addExperience(int n)
{
    // With a threshold of zero the loop below would give a level for nothing, and a negative one
    // would add experience instead of taking it.
    if (config.expNeeded <= 0) config.expNeeded = (config.level + 1) * 50;
    config.experience += n;
    while (config.experience >= config.expNeeded) {
        config.experience -= config.expNeeded;
        // At kLevelMax full bars are still taken off, which keeps the experience below the
        // threshold, but they bring neither a level nor a skill point.
        if (config.level < kLevelMax) {
            config.level += 1;
            config.skillPoints = clampInt(config.skillPoints + 1LL, 0, kSkillPointsMax);
        }
        config.expNeeded = (config.level + 1) * 50;
    }
    redrawExperience();
}

void MenuScene::redrawExperience()
{
    if (skillPointLabel) skillPointLabel->setFormat("%d", config.skillPoints);
    if (levelLabel) levelLabel->setFormat("%d", config.level);
    if (expLabel) expLabel->setFormat("%d/%d", config.experience, config.expNeeded);
    if (expGauge) {
        // The filled share is held to 0..1 and sets the width cut from the bar texture: 90 of 200
        // gives 0.45 of 203, about 91. Without the cast, integer division would show an unfinished
        // bar as empty.
        float part = config.expNeeded > 0 ? static_cast<float>(config.experience) / config.expNeeded : 0;
        part = part < 0 ? 0 : (part > 1 ? 1 : part);
        expGauge->setTextureRect({0, 0, 203 * part, 24});
    }
}

void MenuScene::applyCostumeStat()
{
    // One table with the profile loader's; a costume outside it gives no bonus.
    const CostumeBonus& bonus = costumeBonus(config.costume);
    config.costumeStatA = bonus.a;
    config.costumeStatB = bonus.b;
    config.costumeStatC = bonus.c;
}

// The page must already be in costumePage: the pictures here go by the argument, but the captions
// drawn at the end go by the field. A page outside 0 to 4 changes nothing, which keeps page * 4 +
// i within 0 to 19.
void MenuScene::RedrawCostumePanel(int page)
{
    if (page < 0 || page > 4) return;
    for (engine::Sprite* p : costumePagePic) setShown(p, false);
    setShown(costumePagePic[page], true);
    setShown(costumeSelectFrame, false);
    for (int i = 0; i < 4; ++i) {
        const int c = page * 4 + i;
        setShown(costumeLockPic[i], config.costumeOwned[c] == 0);
        if (c == config.costume && costumeSelectFrame) {
            // Children of the shop panel are placed relative to it, and it stands at 480, 320, so
            // that is taken off the screen position. Slot 2 is at 522 on the screen and at 42
            // here.
            costumeSelectFrame->setPosition(194 + 164 * i - 480, 304 - 320);
            costumeSelectFrame->setVisible(true);
        }
    }
    redrawCostumeCaptions();
}

void MenuScene::redrawCostumeCaptions()
{
    static const engine::Color3B kOwned{22, 122, 58};
    static const engine::Color3B kOnLock{255, 255, 255};
    static const engine::Color3B kShort{255, 196, 150};
    if (costumePage < 0 || costumePage > 4) return;
    for (int i = 0; i < 4; ++i) {
        engine::Label* state = costumeStateLabel[i];
        engine::Label* hint = costumeHintLabel[i];
        if (!state || !hint) continue;
        const int c = costumePage * 4 + i;
        const int cost = costumeJewelCost[c];
        const float x = 194 + 164 * i - 480, y = 232 - 320;
        state->setPosition(config.costumeOwned[c] ? x : x + 10, y);
        if (config.costumeOwned[c]) {
            state->setString(c == config.costume ? "Wearing" : "Owned, tap to wear");
            state->setTextColor(kOwned);
            hint->setVisible(false);
            continue;
        }
        // Beside the lock's jewel: the price.
        if (cost > 0) state->setFormat("%d", cost);
        else state->setString("free");
        state->setTextColor(kOnLock);
        // The same bound as in touchesCostumePanel, so that hint and tap agree. With 3 stages
        // open, costumes 0 to 5 can be bought, and costume 6 says it opens with stage 4.
        if (c > (config.stagesOpen - 1) * 2 + 1) {
            hint->setFormat("opens with stage %d", c / 2 + 1);
            hint->setTextColor(kOnLock);
        } else if (config.jewels < cost) {
            hint->setFormat("%d more jewels", cost - config.jewels);
            hint->setTextColor(kShort);
        } else {
            hint->setString("tap to buy");
            hint->setTextColor(kOnLock);
        }
        hint->setVisible(true);
    }
}

bool MenuScene::touchesCostumeDialog(float x, float y)
{
    if (!costumeBuyDialog || !costumeBuyDialog->isVisible()) return false;
    if (kCostumeBuyYes.hit(x, y)) {
        playMenuSound();
        const int c = costumeToBuy;
        // The price is checked here, not when the dialog opens. With too few jewels nothing is
        // spent and the dialog stays up until No is tapped.
        if (c < 0 || c >= kCostumes || costumeJewelCost[c] > config.jewels) return true;
        // Not saved here and not worn: the next save stores it.
        config.jewels -= costumeJewelCost[c];
        config.costumeOwned[c] = 1;
        RedrawMenuInfos();
        RedrawCostumePanel(costumePage);
        setShown(costumeBuyDialog, false);
        setShown(costumePriceLabel, false);
        costumeToBuy = -1;
    } else if (kCostumeBuyNo.hit(x, y)) {
        playMenuSound();
        setShown(costumeBuyDialog, false);
        setShown(costumePriceLabel, false);
        costumeToBuy = -1;
    }
    return true;
}

bool MenuScene::touchesCostumePanel(float x, float y)
{
    if (kCostumePrevious.hit(x, y) || kCostumeNext.hit(x, y)) {
        playMenuSound();
        costumePage += kCostumeNext.hit(x, y) ? 1 : -1;
        costumePage = costumePage < 0 ? 0 : (costumePage > 4 ? 4 : costumePage);
        RedrawCostumePanel(costumePage);
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (!costumeSlot(i).hit(x, y)) continue;
        const int c = costumePage * 4 + i;
        if (config.costumeOwned[c]) {
            playMenuSound();
            // The old picture is hidden before config.costume changes, because that field tells
            // which one is showing.
            if (config.costume >= 0 && config.costume < kCostumes) setShown(characterPic[config.costume], false);
            config.costume = c;
            setShown(characterPic[c], true);
            RedrawCostumePanel(costumePage);
            // Runs after the new costume is set and before RedrawMenuInfos, which prints the
            // bonuses looked up here.
            applyCostumeStat();
            RedrawMenuInfos();
            saveMenuProfile();
            return true;
        }
        // Two more costumes can be bought with each stage opened.
        if (c <= (config.stagesOpen - 1) * 2 + 1) {
            playMenuSound();
            costumeToBuy = c;
            setShown(costumeBuyDialog, true);
            if (costumePriceLabel) {
                costumePriceLabel->setFormat("%d", costumeJewelCost[c]);
                costumePriceLabel->setVisible(true);
            }
            return true;
        }
        return false;
    }
    return false;
}
