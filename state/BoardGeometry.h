// Where the 32 blocks lie on the board picture (the diamond board, the only shape in use).
// The match builds its board from this table, and the save loader checks a file against it.
#pragma once

#include "state/GameState.h"

// Offset of a block's picture anchor from its board position: x by facing, y upwards.
constexpr int kBlockAnchorDx = 15;
constexpr int kBlockAnchorDy = 18;

constexpr int boardBlockX(int block)
{
    if (!validBlock(block)) return 0;
    if (block == 0) return 480;
    if (block == 1) return 530;
    if (block <= 7) return 575 + 45 * (block - 2);
    if (block == 8) return 850;
    if (block == 9) return 799;
    if (block <= 15) return 754 - 45 * (block - 10);
    if (block == 16) return 480;
    if (block == 17) return 433;
    if (block <= 23) return 388 - 45 * (block - 18);
    if (block == 24) return 107;
    if (block == 25) return 160;
    return 205 + 45 * (block - 26);
}

constexpr int boardBlockY(int block)
{
    if (!validBlock(block)) return 0;
    if (block == 0) return 566;
    if (block == 1) return 524;
    if (block <= 7) return 495 - 29 * (block - 2);
    if (block == 8) return 320;
    if (block == 9) return 286;
    if (block <= 15) return 257 - 29 * (block - 10);
    if (block == 16) return 72;
    if (block == 17) return 112;
    if (block <= 23) return 141 + 29 * (block - 18);
    if (block == 24) return 320;
    if (block == 25) return 350;
    return 379 + 29 * (block - 26);
}

// The two sides that run right-to-left on screen are drawn mirrored.
constexpr bool boardBlockFlipped(int block) { return (block >= 9 && block <= 15) || (block >= 25 && block <= 31); }
