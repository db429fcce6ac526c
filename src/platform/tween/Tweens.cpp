#include "platform/tween/Tweens.h"

#include "platform/render/AlphaTarget.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orbisk {

namespace {

// Absorbs float noise in frame times, so a 0.5 s tween at 1/60 s frames lands on frame 30, not 31.
constexpr double kTimeEpsilon = 1e-6;
// A level start queues a few dozen tweens at once, and a tap while every line pays and pieces
// fly runs past sixty; start with room for them, so that play does not grow the pool.
constexpr std::size_t kInitialSlots = 128;

// Start and end values of every kind fit in four floats: a position, a rotation, a colour.
using Four = std::array<float, 4>;

Four Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Four Pack(Quat q) { return {q.x, q.y, q.z, q.w}; }
Four Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec3 AsVec3(const Four& f) { return {f[0], f[1], f[2]}; }
Quat AsQuat(const Four& f) { return {f[0], f[1], f[2], f[3]}; }
Color AsColor(const Four& f) { return {f[0], f[1], f[2], f[3]}; }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// The punch's shake, as a fraction of the punch: it reaches full strength at
// its first peak (a punch that starts weak reads as a wobble, not a hit) and
// then dies away linearly to exactly zero at the end. Swings back past the
// start are scaled by the elasticity.
float PunchWave(float progress, float swings, float elasticity) {
    const float firstPeak = 0.25f / swings;
    const float strength = progress <= firstPeak ? 1.0f : (1.0f - progress) / (1.0f - firstPeak);
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * swings * progress);
    if (wave < 0) wave *= elasticity;
    return strength * wave;
}

// Height of a jump, as a fraction of its power: a parabola per hop, touching
// the straight path between hops and at both ends.
float Hop(float progress, float jumps) {
    const float u = progress * jumps;
    const float f = u - std::floor(u);
    return 4.0f * f * (1.0f - f);
}

// KillAll on a scene object also ends the tweens of its components (a label's
// fade, a material's tint), so each tween remembers the object it lives on.
Object& HostOf(Object& owner) {
    if (auto* c = dynamic_cast<Component*>(&owner)) return c->Owner();
    return owner;
}

} // namespace

enum class Tweens::Kind : std::uint8_t {
    Move,
    LocalMove,
    MoveY,
    Rotate,
    LocalRotate,
    Punch,
    Scale,
    LocalJump,
    MaterialColor,
    MaterialAlpha,
    TargetColor,
    TargetAlpha,
};

// One pooled tween. Alpha kinds keep their values in the fourth float, so a
// material fade reads the start straight from the colour.
struct Tweens::Slot {
    TokenRef target; // the tween's life: nothing is written once this reads empty
    TokenRef host;   // the scene object KillAll matches
    Transform* transform = nullptr;
    Material* material = nullptr;
    AlphaTarget* alphaTarget = nullptr;
    ColorTarget* colorTarget = nullptr;
    Callback callback;
    StoredCall storedCall = nullptr;
    alignas(std::max_align_t) unsigned char stored[kTweenInlineCapacity]{};
    double delayLeft = 0;
    double elapsed = 0;
    float duration = 0;
    Four from{};
    Four to{};            // for a punch: the punch in Euler degrees
    float power = 0;      // jump height
    float count = 1;      // jumps, or punch swings over the whole tween
    float elasticity = 1; // punch
    std::array<char, Material::kMaxNameLength> property{};
    std::uint8_t propertyLength = 0;
    Kind kind = Kind::Move;
    Ease ease = kDefaultEase;
    bool started = false;

    std::string_view Property() const { return {property.data(), propertyLength}; }
    /// The target's current value, as the tween's start.
    Four ReadStart() const;
    /// Writes the value at eased `progress`, or exactly the end value when `end` is set.
    void Write(float progress, bool end) const;
};

Four Tweens::Slot::ReadStart() const {
    switch (kind) {
    case Kind::Move:
    case Kind::MoveY:
        return Pack(transform->Position());
    case Kind::LocalMove:
    case Kind::LocalJump:
        return Pack(transform->LocalPosition());
    case Kind::Rotate:
        return Pack(transform->Rotation());
    case Kind::LocalRotate:
    case Kind::Punch:
        return Pack(transform->LocalRotation());
    case Kind::Scale:
        return Pack(transform->LocalScale());
    case Kind::MaterialColor:
    case Kind::MaterialAlpha:
        return Pack(material->GetColor(Property()));
    case Kind::TargetColor:
        return Pack(colorTarget->GetColor());
    case Kind::TargetAlpha:
        return {0, 0, 0, alphaTarget->Alpha()};
    }
    return {};
}

void Tweens::Slot::Write(float t, bool end) const {
    // The end is written as given, never as a lerp at 1: designers compare
    // against exact values (a scale back to 1 must read 1, not 0.9999999).
    switch (kind) {
    case Kind::Move:
        transform->SetPosition(end ? AsVec3(to) : Lerp(AsVec3(from), AsVec3(to), t));
        return;
    case Kind::LocalMove:
        transform->SetLocalPosition(end ? AsVec3(to) : Lerp(AsVec3(from), AsVec3(to), t));
        return;
    case Kind::MoveY: {
        Vec3 p = transform->Position();
        p.y = end ? to[1] : Mix(from[1], to[1], t);
        transform->SetPosition(p);
        return;
    }
    case Kind::Rotate:
        transform->SetRotation(end ? AsQuat(to) : Slerp(AsQuat(from), AsQuat(to), t));
        return;
    case Kind::LocalRotate:
        transform->SetLocalRotation(end ? AsQuat(to) : Slerp(AsQuat(from), AsQuat(to), t));
        return;
    case Kind::Punch:
        transform->SetLocalRotation(
            end ? AsQuat(from) : AsQuat(from) * Quat::Euler(AsVec3(to) * PunchWave(t, count, elasticity)));
        return;
    case Kind::Scale:
        transform->SetLocalScale(end ? AsVec3(to) : Lerp(AsVec3(from), AsVec3(to), t));
        return;
    case Kind::LocalJump: {
        if (end) {
            transform->SetLocalPosition(AsVec3(to));
            return;
        }
        Vec3 p = Lerp(AsVec3(from), AsVec3(to), t);
        p.y += power * Hop(t, count);
        transform->SetLocalPosition(p);
        return;
    }
    case Kind::MaterialColor:
        material->SetColor(Property(), end ? AsColor(to) : Lerp(AsColor(from), AsColor(to), t));
        return;
    case Kind::MaterialAlpha: {
        orbisk::Color c = material->GetColor(Property());
        c.a = end ? to[3] : Mix(from[3], to[3], t);
        material->SetColor(Property(), c);
        return;
    }
    case Kind::TargetColor:
        colorTarget->SetColor(end ? AsColor(to) : Lerp(AsColor(from), AsColor(to), t));
        return;
    case Kind::TargetAlpha:
        alphaTarget->SetAlpha(end ? to[3] : Mix(from[3], to[3], t));
        return;
    }
}

TweenTransform::TweenTransform(SceneObject& object) : transform_(object.GetTransform()) {}

// ---- handle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* s = owner_ ? owner_->Find(index_, generation_) : nullptr) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* s = owner_ ? owner_->Find(index_, generation_) : nullptr)
        if (!s->started) s->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(const Callback& callback) {
    if (auto* s = owner_ ? owner_->Find(index_, generation_) : nullptr) {
        s->callback = callback;
        s->storedCall = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(void (*fn)(void*), void* context) {
    if (!fn) return OnComplete(Callback{});
    return OnComplete([fn, context] { fn(context); });
}

bool TweenHandle::IsActive() const { return owner_ && owner_->IsActive(*this); }

void TweenHandle::Kill(bool complete) {
    if (owner_) owner_->Kill(*this, complete);
}

// ---- service ----

Tweens::Tweens(const Clock& clock) : clock_(clock), slots_(kInitialSlots) { order_.reserve(kInitialSlots); }

Tweens::~Tweens() = default;

Tweens::Slot* Tweens::Find(std::uint32_t index, std::uint32_t generation) {
    return slots_.Find(index, generation);
}

const Tweens::Slot* Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
    return slots_.Find(index, generation);
}

bool Tweens::IsLive(Entry e) const { return Find(e.index, e.generation) != nullptr; }

void* Tweens::PrepareStoredCall(std::uint32_t index, std::uint32_t generation, StoredCall call) {
    Slot* s = Find(index, generation);
    if (!s) return nullptr;
    s->callback = {};
    s->storedCall = call;
    return s->stored;
}

TweenHandle Tweens::Begin(Kind kind, Object& target, Object& host, float duration) {
    const std::uint32_t index = slots_.Acquire();
    const std::uint32_t generation = slots_.Generation(index);
    if (order_.size() == order_.capacity()) {
        // Killed tweens leave their entries until the next update; clear them out before growing.
        if (!updating_) DropStaleEntries();
        if (order_.size() == order_.capacity())
            order_.reserve(std::max(order_.capacity() * 2, kInitialSlots));
    }
    Slot& s = slots_[index];
    s.target = TokenRef(target.Token());
    s.host = TokenRef(host.Token());
    s.kind = kind;
    s.duration = duration > 0 ? duration : 0; // also turns NaN into "land at once"
    order_.push_back({index, generation});
    return TweenHandle(this, index, generation);
}

TweenHandle Tweens::BeginTransform(Kind kind, Transform& transform, float duration) {
    TweenHandle h = Begin(kind, transform.Object(), transform.Object(), duration);
    slots_[h.index_].transform = &transform;
    return h;
}

TweenHandle Tweens::BeginMaterial(Kind kind, Object& owner, Material& material, std::string_view property,
                                  float duration) {
    // A name the material could never hold would only tween a property that
    // does not exist; start nothing rather than write a truncated name.
    if (property.empty() || property.size() > Material::kMaxNameLength) return {};
    TweenHandle h = Begin(kind, owner, HostOf(owner), duration);
    Slot& s = slots_[h.index_];
    s.material = &material;
    std::copy(property.begin(), property.end(), s.property.begin());
    s.propertyLength = static_cast<std::uint8_t>(property.size());
    return h;
}

TweenHandle Tweens::Move(TweenTransform target, Vec3 to, float duration) {
    TweenHandle h = BeginTransform(Kind::Move, target.Get(), duration);
    slots_[h.index_].to = Pack(to);
    return h;
}

TweenHandle Tweens::LocalMove(TweenTransform target, Vec3 to, float duration) {
    TweenHandle h = BeginTransform(Kind::LocalMove, target.Get(), duration);
    slots_[h.index_].to = Pack(to);
    return h;
}

TweenHandle Tweens::MoveY(TweenTransform target, float toY, float duration) {
    TweenHandle h = BeginTransform(Kind::MoveY, target.Get(), duration);
    slots_[h.index_].to = {0, toY, 0, 0};
    return h;
}

TweenHandle Tweens::Rotate(TweenTransform target, Vec3 toDegrees, float duration) {
    return BeginRotation(false, target, Quat::Euler(toDegrees), duration);
}

TweenHandle Tweens::LocalRotate(TweenTransform target, Vec3 toDegrees, float duration) {
    return BeginRotation(true, target, Quat::Euler(toDegrees), duration);
}

TweenHandle Tweens::BeginRotation(bool local, TweenTransform target, Quat to, float duration) {
    TweenHandle h = BeginTransform(local ? Kind::LocalRotate : Kind::Rotate, target.Get(), duration);
    slots_[h.index_].to = Pack(to);
    return h;
}

TweenHandle Tweens::PunchRotation(TweenTransform target, Vec3 punchDegrees, float duration, int vibrato,
                                  float elasticity) {
    TweenHandle h = BeginTransform(Kind::Punch, target.Get(), duration);
    Slot& s = slots_[h.index_];
    s.to = Pack(punchDegrees);
    s.count = std::max(1.0f, static_cast<float>(vibrato) * s.duration);
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

TweenHandle Tweens::Scale(TweenTransform target, Vec3 to, float duration) {
    TweenHandle h = BeginTransform(Kind::Scale, target.Get(), duration);
    slots_[h.index_].to = Pack(to);
    return h;
}

TweenHandle Tweens::Scale(TweenTransform target, float to, float duration) {
    return Scale(target, Vec3{to, to, to}, duration);
}

TweenHandle Tweens::LocalJump(TweenTransform target, Vec3 endLocalPos, float jumpPower, int numJumps,
                              float duration) {
    TweenHandle h = BeginTransform(Kind::LocalJump, target.Get(), duration);
    Slot& s = slots_[h.index_];
    s.to = Pack(endLocalPos);
    s.power = jumpPower;
    s.count = static_cast<float>(std::max(1, numJumps));
    return h;
}

TweenHandle Tweens::Color(Object& owner, Material& material, std::string_view property, orbisk::Color to,
                          float duration) {
    TweenHandle h = BeginMaterial(Kind::MaterialColor, owner, material, property, duration);
    if (Slot* s = Find(h.index_, h.generation_)) s->to = Pack(to);
    return h;
}

TweenHandle Tweens::Color(ColorTarget& target, orbisk::Color to, float duration) {
    TweenHandle h = Begin(Kind::TargetColor, target, target.Owner(), duration);
    Slot& s = slots_[h.index_];
    s.colorTarget = &target;
    s.to = Pack(to);
    return h;
}

TweenHandle Tweens::Fade(AlphaTarget& target, float to, float duration) {
    TweenHandle h = Begin(Kind::TargetAlpha, target, target.Owner(), duration);
    Slot& s = slots_[h.index_];
    s.alphaTarget = &target;
    s.to = {0, 0, 0, to};
    return h;
}

TweenHandle Tweens::Fade(Object& owner, Material& material, std::string_view property, float to,
                         float duration) {
    TweenHandle h = BeginMaterial(Kind::MaterialAlpha, owner, material, property, duration);
    if (Slot* s = Find(h.index_, h.generation_)) s->to = {0, 0, 0, to};
    return h;
}

void Tweens::CaptureStart(std::uint32_t index) {
    // Read into a local first: a component's getter is game code and may start tweens, moving the pool.
    const Four start = slots_[index].ReadStart();
    slots_[index].from = start;
}

void Tweens::Step(std::uint32_t index, double dt) {
    const std::uint32_t generation = slots_.Generation(index);
    if (!slots_[index].target.Get()) {
        Free(index); // the target went: end without a write or a completion
        return;
    }
    double advance = dt;
    if (!slots_[index].started) {
        Slot& s = slots_[index];
        s.delayLeft -= dt;
        if (s.delayLeft > kTimeEpsilon) return;
        // The part of this frame after the delay ran out already counts.
        advance = s.delayLeft < 0 ? -s.delayLeft : 0;
        s.started = true;
        CaptureStart(index);
        if (!Find(index, generation)) return;
    }
    Slot& s = slots_[index];
    s.elapsed += advance;
    if (s.elapsed + kTimeEpsilon >= s.duration) {
        Finish(index);
        return;
    }
    s.Write(Evaluate(s.ease, static_cast<float>(s.elapsed / s.duration)), false);
}

void Tweens::Finish(std::uint32_t index) {
    // Free the slot before anything runs: a component's setter or the
    // completion may start or kill tweens, and must find this one gone.
    Slot done = slots_[index];
    Free(index);
    done.Write(1.0f, true);
    if (!done.target.Get()) return;
    if (done.storedCall)
        done.storedCall(done.stored);
    else
        done.callback();
}

void Tweens::KillSlot(std::uint32_t index, bool complete) {
    const std::uint32_t generation = slots_.Generation(index);
    if (!complete || !slots_[index].target.Get()) {
        Free(index);
        return;
    }
    if (!slots_[index].started) {
        // Its end may depend on where it starts (a punch ends where it began).
        slots_[index].started = true;
        CaptureStart(index);
        if (!Find(index, generation)) return;
    }
    Finish(index);
}

void Tweens::Free(std::uint32_t index) {
    slots_.Release(index); // drops the references now, so dead objects' tokens can go
}

void Tweens::DropStaleEntries() {
    order_.erase(std::remove_if(order_.begin(), order_.end(), [this](Entry e) { return !IsLive(e); }),
                 order_.end());
}

void Tweens::Kill(TweenHandle handle, bool complete) {
    if (handle.owner_ != this || !Find(handle.index_, handle.generation_)) return;
    KillSlot(handle.index_, complete);
}

int Tweens::KillAll(const Object& target, bool complete) {
    const LifeToken* token = target.Token();
    // Only the tweens that exist now: completions may start new ones on the same target.
    const std::size_t n = order_.size();
    int killed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry e = order_[i];
        const Slot* s = Find(e.index, e.generation);
        if (!s || (s->target.Token() != token && s->host.Token() != token)) continue;
        KillSlot(e.index, complete);
        ++killed;
    }
    return killed;
}

bool Tweens::IsActive(TweenHandle handle) const {
    if (handle.owner_ != this) return false;
    const Slot* s = Find(handle.index_, handle.generation_);
    return s && s->target.Get();
}

std::size_t Tweens::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < slots_.Size(); ++i)
        if (slots_.InUse(i) && slots_[i].target.Get()) ++n;
    return n;
}

void Tweens::Update() {
    if (updating_) return; // a completion calling Update would run tweens twice in one frame
    updating_ = true;
    const double dt = clock_.DeltaTime();
    // Entries are kept in start order and compacted in place; tweens started
    // during the pass are appended past `n` and wait for the next update.
    const std::size_t n = order_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry e = order_[i];
        if (!IsLive(e)) continue;
        Step(e.index, dt);
        if (IsLive(e)) order_[kept++] = e;
    }
    for (std::size_t i = n; i < order_.size(); ++i) order_[kept++] = order_[i];
    order_.resize(kept);
    updating_ = false;
}

} // namespace orbisk
