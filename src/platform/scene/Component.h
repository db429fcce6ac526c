#pragma once
// Base class of all game behaviour attached to scene objects.
//
// The scene calls the hooks below in a fixed order (see docs/architecture.md):
// OnCreate once when the object is first active, OnEnable/OnDisable as the
// component and its object become live or not, OnStart once before the first
// update, then OnFixedUpdate, OnUpdate and OnLateUpdate every frame, and
// OnDestroy when it goes. Within one phase components run in creation order,
// so runs are deterministic. Components can also run frame routines, schedule
// delayed calls and offer named operations to authored event hooks.

#include "platform/events/Callback.h"
#include "platform/events/Operation.h"
#include "platform/object/Object.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace orbisk {

class Engine;
class Scene;
class SceneObject;
class Transform;

/// The per-frame hooks a component class overrides, as bits: the scene calls
/// only those, since most components override none and a large board has
/// thousands of them.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
};

/// Behaviour attached to a scene object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The scene object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;

    /// The component's own enabled flag.
    bool Enabled() const { return enabled_; }
    /// Enables or disables the component (OnEnable/OnDisable follow when it matters).
    void SetEnabled(bool enabled);
    /// Enabled, created, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    /// True once OnStart has run.
    bool Started() const { return started_; }

    /// Starts a frame routine owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops every routine of this component.
    void StopAllRoutines();
    /// Calls member `Fn` of this component after `seconds`.
    template<auto Fn>
    void Invoke(float seconds) {
        InvokeCallback(Callback::Of<Fn>(static_cast<detail::MemberClassOf<Fn>&>(*this)), seconds);
    }
    /// Calls the named operation of this component after `seconds`; false when it has none by that name.
    bool InvokeByName(std::string_view operation, float seconds);
    /// Cancels this component's pending delayed calls.
    void CancelInvoke();

    /// Operations that authored event hooks may call by name (none by default).
    virtual std::span<const Operation> Operations() const { return {}; }

    // Hooks, called by the scene.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnTriggerExit(SceneObject& /*other*/) {}

private:
    friend class Scene;
    friend class SceneObject;
    friend void* detail::RoutineFrameOf(Component& owner, std::size_t size);
    void InvokeCallback(const Callback& cb, float seconds);

    SceneObject* owner_ = nullptr;
    std::uint8_t frameHooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wakeQueued_ = false;
    bool destroyed_ = false;
};

/// The FrameHook bits of the hooks that class T (or a base between it and Component)
/// overrides: naming an inherited member gives a pointer of the class that declares it.
template<class T>
constexpr std::uint8_t FrameHooksOf() {
    using Plain = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Plain>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Plain>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Plain>) hooks |= kLateUpdateHook;
    return hooks;
}

} // namespace orbisk
