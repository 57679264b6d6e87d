// The reference player the tests drive matches with: the novice strength
// (host/headless/players/NovicePlayer.h), which plays player 0 by touches only.
#pragma once

#include "host/headless/players/NovicePlayer.h"

using ReferencePlayer = NovicePlayer;
