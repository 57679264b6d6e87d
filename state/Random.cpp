/*
 * Seeds the shared generator; clock seeds taken within one second repeat the sequence.
 */
#include "state/Random.h"

#include <cstdlib>
#include <ctime>

long fixedSeed = -1;

void seedMatchRandom() { srand48(fixedSeed >= 0 ? fixedSeed : static_cast<long>(std::time(nullptr))); }
