/*
 * Schedules routines and delayed calls in two slot pools, timed by one clock. Start runs a routine
 * at once; after each run Resume either frees its slot or records its next wait, which the resume
 * passes check through Due. Delayed calls take a separate path, from InvokeAfter to
 * RunDelayedCalls. Both stamp the current frame number, so that a timed or next-frame wait cannot
 * end in the frame that began it. User code may start or stop work during any of these passes, so
 * slots are looked up again by index after it runs.
 */
#include "platform/time/Routines.h"

#include "platform/Assert.h"
#include "platform/time/Clock.h"

namespace orbisk {

namespace {
// Absorbs float noise in frame times so "wait 0.5 s" at 1/60 s frames ends on frame 30.
constexpr double kTimeEpsilon = 1e-6;
// A level start begins a few dozen routines and delayed calls at once; start with room for them.
constexpr std::size_t kInitialSlots = 64;
} // namespace

void RoutineHandle::Stop() {
    if (owner_) owner_->Stop(index_, generation_);
}

bool RoutineHandle::Running() const { return owner_ && owner_->Running(index_, generation_); }

Routines::Routines(const Clock& clock) : clock_(clock), slots_(kInitialSlots), invokes_(kInitialSlots) {}

Routines::~Routines() {
    for (std::uint32_t i = 0; i < slots_.Size(); ++i)
        if (slots_.InUse(i) && slots_[i].handle) slots_[i].handle.destroy();
}

RoutineHandle Routines::Start(Object& owner, Routine routine) {
    const std::uint32_t index = slots_.Acquire();
    Slot& s = slots_[index];
    s.handle = routine.Release();
    s.owner = TokenRef(owner.Token());
    // Made before the first run, because the routine may finish there and give up its slot; the
    // handle must carry the generation this routine had.
    RoutineHandle handle(this, index, slots_.Generation(index));
    Resume(index);
    return handle;
}

void Routines::Resume(std::uint32_t index) {
    ORBISK_ASSERT(slots_.InUse(index) && slots_[index].handle,
                  "resumed a routine slot that holds no routine");
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    h.promise().wait = WaitKind::None;
    h.resume(); // may start other routines: the pool can grow, so re-index below
    Slot& s = slots_[index];
    s.running = false;
    // A finished routine rests at its final suspend point, so its frame still has to be destroyed
    // by Free. A stop request or an owner lost during the run ends it here too, before the new
    // wait is recorded.
    if (h.done() || s.stopRequested || !s.owner.Get()) {
        Free(index);
        return;
    }
    s.wait = h.promise().wait;
    s.frame = clock_.FrameCount();
    if (s.wait == WaitKind::Seconds) s.wakeTime = clock_.Time() + h.promise().seconds;
}

// The routine must be suspended, as destroying a running coroutine is undefined behaviour. Callers
// check the running flag first or, in Resume, have just had control back.
void Routines::Free(std::uint32_t index) {
    if (Routine::Handle h = slots_[index].handle) h.destroy();
    slots_.Release(index);
}

void Routines::Stop(std::uint32_t index, std::uint32_t generation) {
    Slot* s = slots_.Find(index, generation);
    if (!s) return;
    if (s->running) {
        s->stopRequested = true; // its frame is on the stack: end it at the next wait
        return;
    }
    Free(index);
}

bool Routines::Running(std::uint32_t index, std::uint32_t generation) const {
    const Slot* s = slots_.Find(index, generation);
    // A routine stopped from inside counts as ended at once, although its slot stays in use until
    // it next suspends.
    return s && !s->stopRequested;
}

void Routines::StopRoutinesOf(const Object& owner) {
    for (std::uint32_t i = 0; i < slots_.Size(); ++i) {
        Slot& s = slots_[i];
        if (!slots_.InUse(i) || s.owner.Token() != owner.Token()) continue;
        if (s.running)
            s.stopRequested = true;
        else
            Free(i);
    }
}

void Routines::StopAllOf(const Object& owner) {
    StopRoutinesOf(owner);
    CancelInvokes(owner);
}

bool Routines::Due(std::uint32_t index, WaitKind kind) const {
    const Slot& s = slots_[index];
    if (!slots_.InUse(index) || s.running || s.stopRequested || s.wait != kind) return false;
    // Skips the frame check below, since a wait begun during this frame's updates has to end in
    // this same frame.
    if (kind == WaitKind::EndOfFrame) return true;
    if (s.frame >= clock_.FrameCount()) return false; // never in the frame it suspended
    return kind == WaitKind::NextFrame || clock_.Time() + kTimeEpsilon >= s.wakeTime;
}

void Routines::ResumeWaiting() {
    // The size is fixed up front, so slots added by routines started during the pass are not
    // visited. The frame check in Due holds back new waits in reused slots below it.
    const std::uint32_t n = slots_.Size();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (slots_.InUse(i) && !slots_[i].owner.Get() && !slots_[i].running) {
            Free(i); // owner vanished without telling us
            continue;
        }
        if (Due(i, WaitKind::NextFrame) || Due(i, WaitKind::Seconds)) Resume(i);
    }
}

void Routines::ResumeEndOfFrame() {
    // A routine that waits for the end of frame again is not resumed twice, because the loop has
    // already passed its index.
    const std::uint32_t n = slots_.Size();
    for (std::uint32_t i = 0; i < n; ++i)
        if (Due(i, WaitKind::EndOfFrame) && slots_[i].owner.Get()) Resume(i);
}

void Routines::InvokeAfter(Object& owner, const Callback& cb, float seconds) {
    const std::uint32_t index = invokes_.Acquire();
    // Even a delay of 0 waits for a later frame, because RunDelayedCalls skips entries stamped
    // with the current one. The sequence number orders calls with equal fire times.
    invokes_[index] = {cb, TokenRef(owner.Token()), clock_.Time() + seconds, clock_.FrameCount(), nextSeq_++};
}

bool Routines::Matches(std::uint32_t index, const Object& owner, const Callback& cb) const {
    const Invocation& inv = invokes_[index];
    // An unset callback matches any pending call of the owner; a set one must also be equal.
    return invokes_.InUse(index) && inv.owner.Token() == owner.Token() && (!cb.IsSet() || inv.cb == cb);
}

void Routines::CancelInvokes(const Object& owner, const Callback& cb) {
    for (std::uint32_t i = 0; i < invokes_.Size(); ++i)
        if (Matches(i, owner, cb)) invokes_.Release(i);
}

bool Routines::IsInvoking(const Object& owner, const Callback& cb) const {
    for (std::uint32_t i = 0; i < invokes_.Size(); ++i)
        if (Matches(i, owner, cb)) return true;
    return false;
}

void Routines::RunDelayedCalls() {
    // Due calls run in the order of their fire time, then of their scheduling;
    // calls scheduled while this runs wait for a later frame.
    const std::uint64_t frame = clock_.FrameCount();
    const double now = clock_.Time() + kTimeEpsilon;
    // Searches afresh for each call, since the one just run may have cancelled or added others.
    // Due calls at 1.2 (seq 5), 1.0 (seq 7) and 1.0 (seq 6) run as 6, 7, 5.
    for (;;) {
        const std::uint32_t none = invokes_.Size();
        std::uint32_t best = none;
        for (std::uint32_t i = 0; i < invokes_.Size(); ++i) {
            const Invocation& inv = invokes_[i];
            if (!invokes_.InUse(i) || inv.frame >= frame || inv.fireTime > now) continue;
            if (best == none || inv.fireTime < invokes_[best].fireTime ||
                (inv.fireTime == invokes_[best].fireTime && inv.seq < invokes_[best].seq))
                best = i;
        }
        if (best == none) return;
        // Copied out and released before it runs: the callback may schedule or cancel calls, which
        // can grow the pool or reuse this slot. A call whose owner is gone is dropped without
        // running.
        const Callback cb = invokes_[best].cb;
        const bool ownerAlive = invokes_[best].owner.Get() != nullptr;
        invokes_.Release(best);
        if (ownerAlive) cb();
    }
}

// Leaves out routines that were told to stop but have not yet reached their next wait, in line
// with Running.
std::size_t Routines::RoutineCount() const {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < slots_.Size(); ++i)
        if (slots_.InUse(i) && !slots_[i].stopRequested) ++n;
    return n;
}

std::size_t Routines::PendingInvokeCount() const { return invokes_.InUseCount(); }

} // namespace orbisk
