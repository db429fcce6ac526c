/*
 * Carries components and objects through their life: waking, going live, starting, per-frame
 * updates, destruction and the later freeing of memory. A component enters through Register and
 * reaches Wake at once or through the queue that EndBuild drains; RefreshLive then turns it on and
 * queues it for RunStarts, after which the update phases pick it up. Destruction runs the closing
 * hooks and sets flags, while the entries stay in the lists until ReclaimDestroyed. Since the
 * lists hold raw pointers into memory that objects_ owns, ReclaimDestroyed must not run while a
 * hook or a phase loop is still on the stack.
 */
#include "platform/scene/Scene.h"

#include "platform/Assert.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace orbisk {

Scene::Scene(Engine& engine) : engine_(engine) {
    components_.reserve(256);
    updaters_.reserve(64);
    pendingStart_.reserve(64);
    startBatch_.reserve(64);
}

Scene::~Scene() {
    // Tear down without hooks: the engine is going away with us.
    components_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        // The object has no components yet, so going under an inactive parent runs no hooks.
        o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.activeInHierarchy_ = parent->ActiveInHierarchy();
    }
    return o;
}

SceneObject& Scene::Instantiate(const Template& tmpl, SceneObject* parent) {
    // The scope closes after the builder returns, so the hooks have run by the time the caller
    // gets the root, unless an outer batch is still open.
    BuildScope scope(*this);
    return tmpl(*this, parent);
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Wake in creation order; hooks may create more objects (woken at once).
    for (std::size_t i = 0; i < pendingWake_.size(); ++i) {
        // A hook that opens its own batch drains this same list from the start when that batch
        // closes: entries already woken return early from Wake, the others get their turn, and the
        // emptied list ends this loop.
        Component* c = pendingWake_[i];
        c->wakeQueued_ = false;
        if (!c->destroyed_) Wake(*c);
    }
    pendingWake_.clear();
}

// Expects owner_ and frameHooks_ to be set, as Attach does: the bits pick the update lists and
// Wake reads the owner.
void Scene::Register(Component& c) {
    ++structureVersion_;
    components_.push_back(&c);
    if (c.frameHooks_ & kFixedUpdateHook) fixedUpdaters_.push_back(&c);
    if (c.frameHooks_ & kUpdateHook) updaters_.push_back(&c);
    if (c.frameHooks_ & kLateUpdateHook) lateUpdaters_.push_back(&c);
    Wake(c);
}

void Scene::Wake(Component& c) {
    // A component on an inactive object is not queued here; OnActivityChanged calls Wake again
    // when the object becomes active.
    if (c.created_ || c.destroyed_ || !c.owner_->ActiveInHierarchy()) return;
    if (buildDepth_ > 0) {
        if (!c.wakeQueued_) {
            c.wakeQueued_ = true;
            pendingWake_.push_back(&c);
        }
        return;
    }
    // Set before the hook, so that an activity change made inside OnCreate does not run OnCreate a
    // second time.
    c.created_ = true;
    c.OnCreate();
    if (!c.destroyed_) RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
    bool should = !c.destroyed_ && c.created_ && c.enabled_ && c.owner_->ActiveInHierarchy();
    if (should == c.live_) return;
    c.live_ = should;
    if (should) {
        if (!c.started_ && !c.startQueued_) {
            // A component switched off and on again before RunStarts keeps its one queue entry.
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        }
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void Scene::OnParentChanged() { ++structureVersion_; }

void Scene::OnActivityChanged(SceneObject& object, bool nowActive) {
    auto& comps = object.components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        // The loop goes by index because a hook may attach components and make the vector grow;
        // the component itself stays put on the heap.
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (nowActive) {
            if (!c.created_)
                Wake(c);
            else
                RefreshLive(c);
        } else {
            RefreshLive(c);
            // Routines belong to a running object; deactivation ends them.
            engine_.GetRoutines().StopRoutinesOf(c);
        }
    }
}

void Scene::RunStarts() {
    // Starts may create components that must start in this same pass.
    while (!pendingStart_.empty()) {
        // The swap keeps the list being walked apart from pendingStart_, which OnStart may add to.
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            c->startQueued_ = false;
            // A component disabled since it was queued is dropped with startQueued_ cleared, so
            // RefreshLive can queue it again when it goes live.
            if (c->destroyed_ || !c->live_ || c->started_) continue;
            c->started_ = true;
            c->OnStart();
        }
        startBatch_.clear();
    }
}

namespace {
template<class Fn>
void ForEachRunning(std::vector<Component*>& comps, Fn&& fn) {
    // Components added during the phase wait for the next frame.
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        // Tested just before each call, since an earlier hook in the same phase may have disabled
        // or destroyed this one. A live component whose OnStart is still to come is passed over.
        if (c->IsActiveAndEnabled() && c->Started() && c->IsAlive()) fn(*c);
    }
}
} // namespace

void Scene::RunFixedUpdate() {
    ForEachRunning(fixedUpdaters_, [](Component& c) { c.OnFixedUpdate(); });
}
void Scene::RunUpdate() {
    ForEachRunning(updaters_, [](Component& c) { c.OnUpdate(); });
}
void Scene::RunLateUpdate() {
    ForEachRunning(lateUpdaters_, [](Component& c) { c.OnLateUpdate(); });
}

void Scene::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    // Set before OnDestroy, so a destroy called from inside that hook returns at once. A component
    // that never woke gets no OnDestroy.
    c.destroyed_ = true;
    ++structureVersion_;
    if (c.created_) c.OnDestroy();
    engine_.GetRoutines().StopAllOf(c);
    c.MarkDestroyed();
    hasDead_ = true;
}

void Scene::DestroySubtree(SceneObject& object) {
    // Set first, so that hooks calling Destroy or SetActive on this object have no effect.
    object.destroyed_ = true;
    ++structureVersion_;
    for (std::size_t i = 0; i < object.components_.size(); ++i) DestroyComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_.ChildCount(); ++i)
        DestroySubtree(object.transform_.Child(i).Object());
    object.MarkDestroyed();
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    DestroySubtree(object);
    // Leave the hierarchy now so that the parent no longer lists it.
    Transform& t = object.GetTransform();
    // Only the top of the destroyed subtree is detached; the objects below stay linked to it.
    if (t.Parent()) t.SetParent(nullptr, false);
    hasDead_ = true;
}

void Scene::Destroy(Component& component) { DestroyComponent(component); }

void Scene::BeginNewLife(SceneObject& object) {
    if (object.destroyed_) return;
    // A live component would go on running with every reference to it empty.
    ORBISK_ASSERT(!object.ActiveInHierarchy(), "a new life for an object that is still active");
    ++structureVersion_;
    for (const auto& c : object.components_) {
        if (c->destroyed_) continue;
        engine_.GetRoutines().StopAllOf(*c);
        c->BeginNewLife();
        // With created_ left set, OnCreate does not run again, but RefreshLive queues OnStart the
        // next time the component goes live.
        c->started_ = false;
    }
    object.BeginNewLife();
    for (std::size_t i = 0; i < object.transform_.ChildCount(); ++i)
        BeginNewLife(object.transform_.Child(i).Object());
}

void Scene::DestroyAtEndOfFrame(SceneObject& object) { endOfFrameDestroys_.emplace_back(&object); }

void Scene::DestroyAfter(SceneObject& object, float seconds) {
    timedDestroys_.push_back({Ref<SceneObject>(&object), engine_.GetClock().Time() + seconds});
}

void Scene::DestroyAllExceptKept() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        // Only roots are examined: a child goes or stays with its root, whatever its own keep flag
        // says.
        if (o.destroyed_ || o.GetTransform().Parent() || o.keepAcrossLoads_) continue;
        Destroy(o);
    }
}

void Scene::RunPendingDestroys() {
    // The margin absorbs rounding: an entry due at 12 already goes when the clock reads
    // 11.9999995.
    const double now = engine_.GetClock().Time() + 1e-6;
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].time <= now) {
            endOfFrameDestroys_.push_back(timedDestroys_[i].object);
            // The last entry fills the gap and i stays, so that entry is tested next. With times
            // 3, 9, 2 and a clock at 4, slot 0 gives up 3, then 2, and only 9 remains.
            timedDestroys_[i] = timedDestroys_.back();
            timedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy hooks may queue further destroys; take them in the same pass.
    for (std::size_t i = 0; i < endOfFrameDestroys_.size(); ++i)
        if (SceneObject* o = endOfFrameDestroys_[i].Get()) Destroy(*o);
    endOfFrameDestroys_.clear();
}

void Scene::ReclaimDestroyed() {
    if (!hasDead_) return;
    hasDead_ = false;
    auto dead = [](Component* c) { return c->destroyed_; };
    // The raw pointers go first: once the owning vectors below are trimmed, reading destroyed_
    // through them would touch freed memory.
    for (std::vector<Component*>* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    for (auto& o : objects_) {
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return c->destroyed_; }),
                    comps.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
        objects_.end());
}

void Scene::SendTrigger(SceneObject& object, SceneObject& other, bool entered) {
    auto& comps = object.components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        // Tested for each component, as an earlier hook may have disabled it or destroyed the
        // other object. Being live is enough, so a trigger hook may come before OnStart.
        if (!c.live_ || !other.IsAlive()) continue;
        if (entered)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
    }
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->Name() == name) return o.get();
    return nullptr;
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; }));
}

} // namespace orbisk
