/*
 * Reaches the scene and engine through the owning object, and hands routines and delayed calls to
 * the engine's routines with this component as their owner. The getters follow owner_ unchecked,
 * so it must be set before anything that relies on them is called.
 */
#include "platform/scene/Component.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace orbisk {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }
Engine& Component::GetEngine() const { return owner_->GetScene().GetEngine(); }

void* detail::RoutineFrameOf(Component& owner, std::size_t size) {
    // Without an owner there is no path to the engine's frame pool, so the memory comes from
    // outside it.
    if (!owner.owner_) return RoutineFrames::AllocateUnpooled(size);
    return owner.GetEngine().GetRoutines().Frames().Allocate(size);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    GetScene().RefreshLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopRoutinesOf(*this); }

void Component::InvokeCallback(const Callback& cb, float seconds) {
    GetEngine().GetRoutines().InvokeAfter(*this, cb, seconds);
}

bool Component::InvokeByName(std::string_view operation, float seconds) {
    const Operation* op = FindOperation(Operations(), operation);
    // An unknown name schedules nothing; true means the call was queued, not that it has run.
    if (!op) return false;
    InvokeCallback(Callback(*this, op->thunk), seconds);
    return true;
}

void Component::CancelInvoke() { GetEngine().GetRoutines().CancelInvokes(*this); }

} // namespace orbisk
