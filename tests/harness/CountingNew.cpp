/*
 * Replaces global new and delete with malloc and free so that a test can count allocations. The
 * forms of new here share one helper, which adds to an atomic counter only while the counting flag
 * is set; the throwing forms turn its null result into bad_alloc, the nothrow forms return it.
 */
#include "tests/harness/CountingNew.h"

#include <cstdlib>
#include <new>

// GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloccount {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace alloccount

namespace {
void* allocate(std::size_t n)
{
    if (alloccount::counting.load(std::memory_order_relaxed))
        alloccount::allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the callers would take for a failed allocation.
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n)
{
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
