// status_plates.h - the status figures' plates and the players' frames, from the game's own
// table (board/StatusPlates.h).
#pragma once

#include "board/StatusPlates.h"

namespace tradavoro_assets {

using ::kPlayerFrame;
using ::kPlayerTag;
using ::kPlayerTagHeight;
using ::kPlayerTagWidth;
using ::kStatusPlates;
using ::StatusPlate;

}  // namespace tradavoro_assets
