// A counting global operator new for tests that measure allocations. Its definitions are in
// CountingNew.cpp, built into each test program that needs them; counting is armed only
// while a test measures.
#pragma once

#include <atomic>

namespace alloccount {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace alloccount
