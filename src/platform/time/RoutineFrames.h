#pragma once
// Memory for the frames of routines. Every start of a routine makes a new
// coroutine frame, and a running level starts routines all the time (a tap
// alone starts two), so the engine keeps the frames that routines leave
// behind and hands them to the next routine of the same size class. Only
// routines of components take part (their frames come from their engine's
// pool); a frame too large for the classes, or of a routine without a
// component, is an ordinary allocation.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbisk {

/// Reusable coroutine frames, one free list per size class.
class RoutineFrames {
public:
    /// Frame sizes are rounded up to a multiple of this.
    static constexpr std::size_t kGrain = 64;
    /// Size classes kept: frames of up to kGrain * (kClasses - 1) bytes.
    static constexpr std::size_t kClasses = 32;

    RoutineFrames() = default;
    ~RoutineFrames();
    RoutineFrames(const RoutineFrames&) = delete;
    RoutineFrames& operator=(const RoutineFrames&) = delete;

    /// A frame of `size` bytes from this pool (a kept one when there is one).
    void* Allocate(std::size_t size);
    /// A frame of `size` bytes that belongs to no pool.
    static void* AllocateUnpooled(std::size_t size);
    /// Gives a frame from either function back: to its pool, or to the heap.
    static void Release(void* frame) noexcept;

    /// Frames kept for reuse (for tests).
    std::size_t KeptCount() const;

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    // In front of every frame: where it goes back to.
    struct alignas(16) Header {
        RoutineFrames* pool;
        std::uint32_t sizeClass;
    };

    static void* Fresh(RoutineFrames* pool, std::uint32_t sizeClass, std::size_t bytes);

    std::array<FreeFrame*, kClasses> free_{};
};

} // namespace orbisk
