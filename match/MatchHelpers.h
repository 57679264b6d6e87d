// Small helpers the match rules share.
#pragma once

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "state/GameState.h"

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
inline bool validCard(int k) { return k >= 0 && k < kCardKinds; }
