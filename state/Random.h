// The one shared random generator (lrand48), seeded at each match set-up.
#pragma once

// When 0 or more, match set-ups seed with this instead of the clock, so a run can be replayed.
extern long fixedSeed;

// Seeds the shared generator with the current time in seconds, or with fixedSeed.
void seedMatchRandom();
