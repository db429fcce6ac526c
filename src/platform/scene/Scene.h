#pragma once
// The set of live scene objects and the driver of their component hooks.
//
// Objects made inside a build (see `Instantiate` and `BuildScope`) get their
// OnCreate/OnEnable only once the whole build is done, so a template can set
// every field and link every child before any hook looks at them. Destroying
// is immediate for the game (references read empty, hooks run, the object
// leaves the hierarchy); the memory itself is reclaimed at the end of the
// frame, so an object may safely destroy itself from inside its own hook.

#include "platform/object/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

class Engine;
class Scene;

/// A template: a builder function that makes a tree of objects and returns its root.
using Template = std::function<SceneObject&(Scene&, SceneObject* parent)>;

/// Owner of all scene objects; runs the hook phases for the engine.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }
    /// The colliders of the scene, for ray casts.
    PhysicsWorld& Physics() { return physics_; }
    const PhysicsWorld& Physics() const { return physics_; }

    /// Makes an empty object, under `parent` when given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a template as one batch: hooks run once the whole tree exists.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    /// Opens a build batch (nestable); prefer BuildScope.
    void BeginBuild() { ++buildDepth_; }
    /// Closes a build batch; the last one wakes everything made inside.
    void EndBuild();

    /// Destroys an object and its subtree now.
    void Destroy(SceneObject& object);
    /// Destroys one component now.
    void Destroy(Component& component);
    /// Destroys an object at the end of this frame.
    void DestroyAtEndOfFrame(SceneObject& object);
    /// Destroys an object at the end of the first frame `seconds` from now.
    void DestroyAfter(SceneObject& object, float seconds);
    /// What a pool does instead of a destroy, on an inactive object it keeps: every object and component
    /// of the subtree begins a new life, so references, callbacks and tweens made for the old one read
    /// empty or end, its routines and delayed calls stop, and each component runs OnStart again before
    /// its first update once it is live again. No other hook runs.
    void BeginNewLife(SceneObject& object);
    /// Destroys every object not kept across loads (scene change).
    void DestroyAllExceptKept();

    /// Tells the live components of `object` that `other` entered (or left) one of its trigger volumes.
    void SendTrigger(SceneObject& object, SceneObject& other, bool entered);

    /// First live object with this name, in creation order, or null.
    SceneObject* Find(std::string_view name) const;
    /// First live component of type T, in creation order, or null.
    template<class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    /// Appends every live component of type T, in creation order, to `out`.
    template<class T>
    void FindComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    /// Live objects (for tests and the state dump).
    std::size_t ObjectCount() const;
    /// Goes up whenever a component is added or destroyed or an object changes parent: code that
    /// keeps what it found in a part of the hierarchy looks again only when this has moved.
    std::uint64_t StructureVersion() const { return structureVersion_; }

    // Frame phases, in the order the engine calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunPendingDestroys();
    void ReclaimDestroyed();

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& c);
    void Wake(Component& c);
    void RefreshLive(Component& c);
    void OnActivityChanged(SceneObject& object, bool nowActive);
    void OnParentChanged();
    void DestroyComponent(Component& c);
    void DestroySubtree(SceneObject& object);

    struct TimedDestroy {
        Ref<SceneObject> object;
        double time;
    };

    Engine& engine_;
    PhysicsWorld physics_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_; // creation order
    // The components whose class overrides each per-frame hook, in creation order too.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<Ref<SceneObject>> endOfFrameDestroys_;
    std::vector<TimedDestroy> timedDestroys_;
    std::uint64_t structureVersion_ = 0;
    int buildDepth_ = 0;
    bool hasDead_ = false;
};

/// Holds a build batch open for its lifetime.
class BuildScope {
public:
    explicit BuildScope(Scene& scene) : scene_(scene) { scene_.BeginBuild(); }
    ~BuildScope() { scene_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Scene& scene_;
};

} // namespace orbisk
