// Flags of the shop's purchase and rewarded-ad bridge that the host sets from its own thread.
#pragma once

#include <atomic>

extern std::atomic<bool> admob_on;
extern std::atomic<bool> unityAdReady;
