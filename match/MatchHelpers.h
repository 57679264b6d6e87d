// Small helpers the match rules share.
#pragma once

#include <charconv>
#include <cstddef>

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
    if (l) l->setInteger(v);
}

// A numbered picture's file name: fmt with its "%d"s replaced by a, then b, as snprintf
// writes them. A match screen builds thousands of these.
inline void numberedName(char* out, size_t cap, const char* fmt, int a, int b = 0)
{
    const int numbers[2] = {a, b};
    int next = 0;
    size_t n = 0;
    for (const char* f = fmt; *f && n + 1 < cap; ++f) {
        if (f[0] == '%' && f[1] == 'd' && next < 2) {
            char digits[12];
            const char* end = std::to_chars(digits, digits + sizeof digits, numbers[next++]).ptr;
            for (const char* d = digits; d < end && n + 1 < cap; ++d) out[n++] = *d;
            ++f;
        } else {
            out[n++] = *f;
        }
    }
    out[n] = 0;
}

// The board's block count, kept inside the block table whatever the record says.
inline int boardSize() { return record.blockCount > 0 && record.blockCount <= kBlockCount ? record.blockCount : kBlockCount; }
inline bool validCard(int k) { return k >= 0 && k < kCardKinds; }
