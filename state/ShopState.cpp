#include "state/ShopState.h"

std::atomic<bool> admob_on{false};
std::atomic<bool> unityAdReady{false};
