// Small helpers the match rules share.
#pragma once

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "match/Sounds.h"
#include "state/GameState.h"

// Every sound effect of the match obeys the sound switch.
inline void playSound(const char* file)
{
    if (config.soundOn) engine::Audio::playEffect(file);
}

using engine::setShown;
using engine::shown;

inline void setNumber(engine::Label* l, int v)
{
    if (l) l->setFormat("%d", v);
}

// The board's block count, kept inside the block table whatever the record says.
inline int boardSize() { return record.blockCount > 0 && record.blockCount <= kBlockCount ? record.blockCount : kBlockCount; }
inline bool validCard(int k) { return k >= 0 && k < kCardKinds; }
