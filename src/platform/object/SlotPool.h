#pragma once
// A pool of reusable slots, each named by its index and a generation.
//
// The engine's schedulers (routines, delayed calls, tweens) hand out small
// handles instead of pointers: a handle names a slot by index and by the
// generation the slot had when it was given out. Freeing a slot moves its
// generation on, so a handle kept past the end of what it named finds
// nothing instead of a newer occupant. Freed slots are reused before the pool
// grows, and the free list is kept as large as the pool, so once the pool has
// reached the game's busiest moment neither taking nor freeing a slot
// allocates.
//
// Taking a slot may grow the pool and move every value: code that can take a
// slot while it works on another one keeps the index, not a reference.

#include "platform/Assert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbisk {

/// Slots of T for a scheduler: take, free, find by index and generation.
template<class T>
class SlotPool {
public:
    /// An empty pool with room for `initialCapacity` slots before it allocates again.
    explicit SlotPool(std::size_t initialCapacity = 0) {
        slots_.reserve(initialCapacity);
        free_.reserve(initialCapacity);
    }

    /// Takes a free slot (growing the pool when none is free); its value is a fresh T.
    std::uint32_t Acquire() {
        if (!free_.empty()) {
            const std::uint32_t index = free_.back();
            free_.pop_back();
            slots_[index].used = true;
            return index;
        }
        const auto index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back().used = true;
        // Never more free slots than slots: sized with the pool, freeing never allocates.
        free_.reserve(slots_.capacity());
        return index;
    }

    /// Frees slot `index`: its value goes back to a fresh T at once (so whatever it held is let go)
    /// and its generation moves on. Freeing a free slot does nothing.
    void Release(std::uint32_t index) {
        Slot& s = At(index);
        if (!s.used) return;
        s.value = T{};
        s.used = false;
        ++s.generation;
        free_.push_back(index);
    }

    /// The value of slot `index` while it is in use under `generation`; null otherwise (also out of range).
    T* Find(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& s = slots_[index];
        return s.used && s.generation == generation ? &s.value : nullptr;
    }
    /// The value of slot `index` while it is in use under `generation`; null otherwise (also out of range).
    const T* Find(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(index, generation);
    }

    /// True while slot `index` is taken.
    bool InUse(std::uint32_t index) const { return At(index).used; }
    /// The generation of slot `index`: what a handle to its current occupant records.
    std::uint32_t Generation(std::uint32_t index) const { return At(index).generation; }
    /// The value of slot `index`, taken or free.
    T& operator[](std::uint32_t index) { return At(index).value; }
    /// The value of slot `index`, taken or free.
    const T& operator[](std::uint32_t index) const { return At(index).value; }

    /// Number of slots, taken or free; every index lies below it.
    std::uint32_t Size() const { return static_cast<std::uint32_t>(slots_.size()); }
    /// Number of slots taken.
    std::size_t InUseCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 0;
        bool used = false;
    };

    // Indices come from handles and loops of the scheduler that owns the pool, never from data:
    // one past the pool is a fault in that scheduler, caught here rather than read as memory.
    Slot& At(std::uint32_t index) {
        ORBISK_ASSERT(index < slots_.size(), "slot index past the pool");
        return slots_[index];
    }
    const Slot& At(std::uint32_t index) const {
        ORBISK_ASSERT(index < slots_.size(), "slot index past the pool");
        return slots_[index];
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace orbisk
