// Memory for node kinds a screen makes and drops by the hundred: blocks of slots that live
// as long as the program, and a stack of the free slots (beside them, so that taking one does
// not first read the slot). Game thread only, as the scene graph. Under the address checker
// every object is its own heap allocation, so that use after free is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TRADAVORO_PLAIN_NODE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRADAVORO_PLAIN_NODE_HEAP 1
#endif
#endif

namespace engine {

template <class T>
class SlotPool {
public:
    // size is that of the object asked for: a class derived from T gets the plain heap.
    static void* take(std::size_t size)
    {
#ifdef TRADAVORO_PLAIN_NODE_HEAP
        return ::operator new(size);
#else
        if (size != sizeof(T)) return ::operator new(size);
        SlotPool& pool = get();
        if (pool.free_.empty()) pool.grow();
        void* p = pool.free_.back();
        pool.free_.pop_back();
        return p;
#endif
    }

    static void give(void* p, std::size_t size)
    {
        if (!p) return;
#ifdef TRADAVORO_PLAIN_NODE_HEAP
        (void)size;
        ::operator delete(p);
#else
        if (size != sizeof(T)) {
            ::operator delete(p);
            return;
        }
        get().free_.push_back(p);  // never grows here: it was reserved for every slot
#endif
    }

private:
    static constexpr std::size_t kSlotsPerBlock = 256;
    static constexpr std::size_t kSlot =
        (sizeof(T) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

    static SlotPool& get()
    {
        static SlotPool& pool = *new SlotPool;  // never destroyed: a node may outlive statics
        return pool;
    }

    void grow()
    {
        blocks_.push_back(std::make_unique<unsigned char[]>(kSlot * kSlotsPerBlock));
        unsigned char* base = blocks_.back().get();
        free_.reserve(blocks_.size() * kSlotsPerBlock);
        for (std::size_t i = kSlotsPerBlock; i-- > 0;) free_.push_back(base + i * kSlot);
    }

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<void*> free_;
};

}  // namespace engine
