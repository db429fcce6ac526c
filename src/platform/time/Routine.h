#pragma once
// Frame routines: C++20 coroutines that run across frames.
//
// A routine is a member function returning `Routine` that uses
// `co_await NextFrame{}`, `co_await EndOfFrame{}` or `co_await WaitSeconds{s}`.
// `Component::StartRoutine` runs it at once up to its first wait and hands
// back a `RoutineHandle`; the scheduler (`Routines`) resumes it when its wait
// is over. Stopping is safe at any time, also from inside the routine (it
// then ends at its next wait), and a routine ends with the component that owns it.

#include "platform/time/Coroutine.h"
#include "platform/time/RoutineFrames.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace orbisk {

class Component;
class Routines;

namespace detail {
/// A frame for a routine of `owner`, from its engine's pool when it is in a scene.
void* RoutineFrameOf(Component& owner, std::size_t size);
} // namespace detail

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds };

/// The coroutine type of frame routines; start it with `Component::StartRoutine`.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // A routine of a component (its first parameter, or the object of a member routine)
        // takes its frame from the engine's pool; any other routine from the heap.
        template<class... Args>
        static void* operator new(std::size_t size, Component& owner, Args&...) {
            return detail::RoutineFrameOf(owner, size);
        }
        static void* operator new(std::size_t size) { return RoutineFrames::AllocateUnpooled(size); }
        static void operator delete(void* frame) noexcept { RoutineFrames::Release(frame); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy(); // never started
    }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
template<WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = K; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resume in the next frame, after the components' updates.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
/// Resume at the end of this frame, after late updates.
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

/// Resume on the first later frame whose time has reached now + `seconds`.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Handle of a started routine; stopping a finished or stopped routine is a no-op.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(Routines* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    /// Stops the routine; from inside it, the routine ends at its next wait.
    void Stop();
    /// True while the routine has not finished and was not stopped.
    bool Running() const;
    explicit operator bool() const { return Running(); }

private:
    Routines* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace orbisk
