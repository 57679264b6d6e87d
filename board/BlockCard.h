// The card of the block in question: while a panel or the block-picking pad is up over the
// middle of the screen, where the camera has put that very block, a card beside it shows
// the block (a cut of the board around it with its building) and its figures. The card
// goes on the side away from the block, so it never hides the block where it still shows.
// The asset tool draws the card's backdrop to these measures.
#pragma once

#include "engine/TapRect.h"

// The card, centred on its spot: picture window on the left, four text lines on the right.
// The window's inside is the cut's size at its scale.
constexpr int kBlockCardWidth = 264;
constexpr int kBlockCardHeight = 104;
// The window, relative to the card's centre: centre and size.
constexpr int kBlockCardViewDx = -78;
constexpr int kBlockCardViewDy = 0;
constexpr int kBlockCardViewWidth = 88;
constexpr int kBlockCardViewHeight = 84;
// The window shows the board and the block's own pictures at three quarters of their size:
// the asset pack has such a copy of each ("grp/blockcard_" and the picture's name, its
// size rounded to whole pixels), so nothing is scaled while drawing. The block's tile sits
// kBlockCardTileAbove above the window's bottom.
constexpr float kBlockCardScale = 0.75f;
constexpr const char* kBlockCardCopyPrefix = "grp/blockcard_";
constexpr int kBlockCardTileAbove = 24;
// The ring round the block's tile in the window, drawn at its size.
constexpr int kBlockCardRingWidth = 76;
constexpr int kBlockCardRingHeight = 50;
// Text lines: left edge and heights relative to the card's centre (title, kind, two figures).
constexpr int kBlockCardTextDx = -22;
constexpr int kBlockCardTitleDy = 33;
constexpr int kBlockCardLineDy[3] = {8, -14, -33};

// Spots: [0] left, [1] right; beside the state panels, and beside the wider pad.
struct BlockCardSpot {
    int x;
    int y;
};
constexpr BlockCardSpot kBlockCardBesidePanel[2] = {{216, 380}, {750, 380}};
constexpr BlockCardSpot kBlockCardBesidePad[2] = {{162, 337}, {800, 337}};

// The card's rectangle on a spot.
constexpr TapRect blockCardRect(const BlockCardSpot& s)
{
    return {float(s.x - kBlockCardWidth / 2), float(s.x + kBlockCardWidth / 2), float(s.y - kBlockCardHeight / 2),
            float(s.y + kBlockCardHeight / 2)};
}

// Where a block shows on the screen with its anchor at (posX, posY): its tile, and above it
// the tallest building or a piece standing there.
inline TapRect blockScreenRect(float posX, float posY, int facing)
{
    const float tileX = posX - 15.0f * facing;
    const float left = tileX - 44 < posX - 46 ? tileX - 44 : posX - 46;
    const float right = tileX + 44 > posX + 46 ? tileX + 44 : posX + 46;
    return {left, right, posY - 18 - 28, posY + 66};
}
