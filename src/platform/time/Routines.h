#pragma once
// The scheduler of frame routines and delayed calls.
//
// Owned by the engine and driven by its frame loop: routines waiting for the
// next frame or for some seconds resume after the components' updates, then
// delayed calls run; end-of-frame routines resume after late updates. Every
// entry belongs to an owner object and dies with it. Slots are reused, so a
// running level starts and stops routines without growing anything.

#include "platform/events/Callback.h"
#include "platform/object/Object.h"
#include "platform/object/SlotPool.h"
#include "platform/time/Routine.h"

#include <cstdint>

namespace orbisk {

class Clock;

/// Runs frame routines and delayed calls for the engine.
class Routines {
public:
    explicit Routines(const Clock& clock);
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    /// Starts `routine` for `owner`: runs it up to its first wait now.
    RoutineHandle Start(Object& owner, Routine routine);
    /// Stops one routine (see RoutineHandle::Stop).
    void Stop(std::uint32_t index, std::uint32_t generation);
    bool Running(std::uint32_t index, std::uint32_t generation) const;
    /// Stops every routine and delayed call of `owner`.
    void StopAllOf(const Object& owner);
    /// Stops every routine of `owner`, keeping its delayed calls.
    void StopRoutinesOf(const Object& owner);

    /// Calls `cb` once, `seconds` from now (at the earliest on the next frame).
    void InvokeAfter(Object& owner, const Callback& cb, float seconds);
    /// Cancels pending delayed calls of `owner` (only those equal to `cb` when it is set).
    void CancelInvokes(const Object& owner, const Callback& cb = {});
    /// True when `owner` has a pending delayed call (equal to `cb` when it is set).
    bool IsInvoking(const Object& owner, const Callback& cb = {}) const;

    /// Frame step: resume routines waiting for the next frame or for time.
    void ResumeWaiting();
    /// Frame step: run the delayed calls that are due.
    void RunDelayedCalls();
    /// Frame step: resume routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    /// The frames of finished routines, kept for the next ones.
    RoutineFrames& Frames() { return frames_; }

    /// Number of live routines (for tests and the state dump).
    std::size_t RoutineCount() const;
    std::size_t PendingInvokeCount() const;

private:
    struct Slot {
        Routine::Handle handle;
        TokenRef owner;
        std::uint64_t frame = 0; // frame in which it last suspended
        double wakeTime = 0;
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool stopRequested = false;
    };
    struct Invocation {
        Callback cb;
        TokenRef owner;
        double fireTime = 0;
        std::uint64_t frame = 0;
        std::uint64_t seq = 0;
    };

    void Resume(std::uint32_t index);
    void Free(std::uint32_t index);
    bool Due(std::uint32_t index, WaitKind kind) const;
    /// True when delayed call `index` is pending for `owner` (and is `cb`, when that is set).
    bool Matches(std::uint32_t index, const Object& owner, const Callback& cb) const;

    const Clock& clock_;
    // Before the slots, so that it outlives every frame they hold.
    RoutineFrames frames_;
    SlotPool<Slot> slots_;
    SlotPool<Invocation> invokes_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace orbisk
