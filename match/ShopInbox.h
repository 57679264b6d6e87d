// Takes what the host's callbacks posted and applies it on the game thread. Installed as the
// director's frame hook at launch, so it runs at the start of every frame, whatever scene runs.
#pragma once

// Purchase state, price texts (the menu relabels), purchase message boxes, and consumed packs: their
// jewels are credited and the profile saved at once (a credit must survive the app being
// killed before the player sees the menu again). Waits for the profile to be loaded.
void applyShopInbox();
