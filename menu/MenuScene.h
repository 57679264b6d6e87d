// The menu between matches. Its screens arrive with the menu work; for now it is the
// scene the logo and the match end return to, plus the stage table and match start.
#pragma once

#include "engine/Layer.h"

class MenuScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static MenuScene* create();
    bool init() override;
    void onExit() override;

    // ---- menu/StageTable.cpp ----
    // Fills the stage fields of record (rival abilities, goal, rewards) for stage.
    static void ResetStageStats(int stage);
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

    // ---- menu/Shop.cpp: shop and rewarded ads ----
    // Menu update steps that come before the pending experience: a credited purchase, a
    // finished rewarded ad, the ad offer and its cool-down.
    void updateShopCredits();
    // Menu update step after the pending experience: the purchase state.
    void updateShopState();
    // Set-up: packs bought but not consumed go to the host's consume method.
    void consumePendingPacks();
    // A tap while the shop is open, or on a shop button; true when the shop took it.
    bool touchesShop(float x, float y);

private:
    MenuScene() = default;
};

// Money needed in total to open the stage after stage; 0 from stage 10 on.
int getStageOpenMoney(int stage);
