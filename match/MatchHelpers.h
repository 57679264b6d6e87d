// Small helpers the match rules share.
#pragma once

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "state/GameState.h"

// The end of a match sounds the same whether it came by the goal or by bankruptcy.
constexpr const char* kSndWin = "sound/game_win.mp3";
constexpr const char* kSndLose = "sound/game_lose.mp3";

// Every sound effect of the match obeys the sound switch.
inline void playSound(const char* file)
{
    if (config.soundOn) engine::Audio::playEffect(file);
}

// Node handles are null before the match screen is built; rules may run on a partial screen in tests.
inline void setShown(engine::Node* n, bool on)
{
    if (n) n->setVisible(on);
}
inline bool shown(const engine::Node* n) { return n && n->isVisible(); }
inline void setNumber(engine::Label* l, int v)
{
    if (l) l->setFormat("%d", v);
}

inline bool validBlock(int b) { return b >= 0 && b < kBlockCount; }
// The board's block count, kept inside the block table whatever the record says.
inline int boardSize() { return record.blockCount > 0 && record.blockCount <= kBlockCount ? record.blockCount : kBlockCount; }
inline bool validCard(int k) { return k >= 0 && k < kCardKinds; }
