#include "platform/time/Routines.h"

#include "platform/time/Clock.h"

namespace orbisk {

namespace {
// Absorbs float noise in frame times so "wait 0.5 s" at 1/60 s frames ends on frame 30.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

void RoutineHandle::Stop() {
    if (owner_) owner_->Stop(index_, generation_);
}

bool RoutineHandle::Running() const { return owner_ && owner_->Running(index_, generation_); }

Routines::Routines(const Clock& clock) : clock_(clock) {
    slots_.reserve(64);
    invokes_.reserve(64);
}

Routines::~Routines() {
    for (Slot& s : slots_)
        if (s.used && s.handle) s.handle.destroy();
}

RoutineHandle Routines::Start(Object& owner, Routine routine) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = routine.Release();
    s.owner = TokenRef(owner.Token());
    s.used = true;
    s.stopRequested = false;
    s.wait = WaitKind::None;
    RoutineHandle handle(this, index, s.generation);
    Resume(index);
    return handle;
}

void Routines::Resume(std::uint32_t index) {
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    h.promise().wait = WaitKind::None;
    h.resume(); // may start other routines: slots_ can grow, so re-index below
    Slot& s = slots_[index];
    s.running = false;
    if (h.done() || s.stopRequested || !s.owner.Get()) {
        Free(index);
        return;
    }
    s.wait = h.promise().wait;
    s.frame = clock_.FrameCount();
    if (s.wait == WaitKind::Seconds) s.wakeTime = clock_.Time() + h.promise().seconds;
}

void Routines::Free(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    s.owner = TokenRef();
    s.used = false;
    s.running = false;
    s.stopRequested = false;
    ++s.generation;
    freeSlots_.push_back(index);
}

void Routines::Stop(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) return;
    Slot& s = slots_[index];
    if (!s.used || s.generation != generation) return;
    if (s.running) {
        s.stopRequested = true; // its frame is on the stack: end it at the next wait
        return;
    }
    Free(index);
}

bool Routines::Running(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return false;
    const Slot& s = slots_[index];
    return s.used && s.generation == generation && !s.stopRequested;
}

void Routines::StopRoutinesOf(const Object& owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.owner.Token() != owner.Token()) continue;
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

bool Routines::Due(const Slot& s, WaitKind kind) const {
    if (!s.used || s.running || s.stopRequested || s.wait != kind) return false;
    if (kind == WaitKind::EndOfFrame) return true;
    if (s.frame >= clock_.FrameCount()) return false; // never in the frame it suspended
    return kind == WaitKind::NextFrame || clock_.Time() + kTimeEpsilon >= s.wakeTime;
}

void Routines::ResumeWaiting() {
    const std::size_t n = slots_.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (slots_[i].used && !slots_[i].owner.Get() && !slots_[i].running) {
            Free(i); // owner vanished without telling us
            continue;
        }
        if (Due(slots_[i], WaitKind::NextFrame) || Due(slots_[i], WaitKind::Seconds)) Resume(i);
    }
}

void Routines::ResumeEndOfFrame() {
    const std::size_t n = slots_.size();
    for (std::uint32_t i = 0; i < n; ++i)
        if (Due(slots_[i], WaitKind::EndOfFrame) && slots_[i].owner.Get()) Resume(i);
}

void Routines::InvokeAfter(Object& owner, const Callback& cb, float seconds) {
    Invocation inv{cb,  TokenRef(owner.Token()), clock_.Time() + seconds, clock_.FrameCount(), nextSeq_++,
                   true};
    for (Invocation& slot : invokes_)
        if (!slot.used) {
            slot = inv;
            return;
        }
    invokes_.push_back(inv);
}

void Routines::CancelInvokes(const Object& owner, const Callback& cb) {
    for (Invocation& inv : invokes_)
        if (inv.used && inv.owner.Token() == owner.Token() && (!cb.IsSet() || inv.cb == cb)) {
            inv.used = false;
            inv.cb = {};
            inv.owner = TokenRef();
        }
}

bool Routines::IsInvoking(const Object& owner, const Callback& cb) const {
    for (const Invocation& inv : invokes_)
        if (inv.used && inv.owner.Token() == owner.Token() && (!cb.IsSet() || inv.cb == cb)) return true;
    return false;
}

void Routines::RunDelayedCalls() {
    // Due calls run in the order of their fire time, then of their scheduling;
    // calls scheduled while this runs wait for a later frame.
    const std::uint64_t frame = clock_.FrameCount();
    const double now = clock_.Time() + kTimeEpsilon;
    for (;;) {
        std::size_t best = invokes_.size();
        for (std::size_t i = 0; i < invokes_.size(); ++i) {
            const Invocation& inv = invokes_[i];
            if (!inv.used || inv.frame >= frame || inv.fireTime > now) continue;
            if (best == invokes_.size() || inv.fireTime < invokes_[best].fireTime ||
                (inv.fireTime == invokes_[best].fireTime && inv.seq < invokes_[best].seq))
                best = i;
        }
        if (best == invokes_.size()) return;
        Callback cb = invokes_[best].cb;
        bool ownerAlive = invokes_[best].owner.Get() != nullptr;
        invokes_[best].used = false;
        invokes_[best].cb = {};
        invokes_[best].owner = TokenRef();
        if (ownerAlive) cb();
    }
}

std::size_t Routines::RoutineCount() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += (s.used && !s.stopRequested) ? 1 : 0;
    return n;
}

std::size_t Routines::PendingInvokeCount() const {
    std::size_t n = 0;
    for (const Invocation& inv : invokes_) n += inv.used ? 1 : 0;
    return n;
}

} // namespace orbisk
