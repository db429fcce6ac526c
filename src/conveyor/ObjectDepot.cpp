#include "conveyor/ObjectDepot.h"

#include "conveyor/ConveyorObject.h"
#include "conveyor/ObjectDepotManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ObjectPool.h"

namespace {
// Seconds of each drive, and of the wait between the last object and leaving.
constexpr float kDriveSeconds = 2.0f;
constexpr float kWaitSeconds = 0.5f;
// How long a loading cart waits for its next object while the line holds all it may. On a busy
// line an object lands every second or so; this long without one, nothing is on its way.
constexpr double kPatienceSeconds = 4.0;
} // namespace

void ObjectDepot::OnEnable() {
    currentCount = 0;
    lastCounted_ = 0;
    canTake = false;
    leaving_ = false;
    waiting_ = false;
}

void ObjectDepot::OnUpdate() {
    if (!canTake || waiting_ || currentCount == 0) return;
    const double now = GetEngine().GetClock().Time();
    if (now - lastCounted_ < kPatienceSeconds) return;
    const ObjectDepotManager* manager = ObjectDepotManager::instance.Get();
    if (manager && manager->LineIsFull()) Depart();
}

ObjectDepot::State ObjectDepot::GetState() const {
    if (leaving_) return State::out;
    if (waiting_) return State::waiting;
    return canTake ? State::loading : State::in;
}

void ObjectDepot::OnTriggerEnter(orbisk::SceneObject& other) {
    if (ConveyorObject* object = other.GetComponent<ConveyorObject>()) Add(*object);
}

void ObjectDepot::Add(ConveyorObject& object) {
    // Loaded, or about to leave with what it has: the object is ignored.
    if (currentCount >= maxCount || waiting_ || leaving_) return;
    // From now on it travels with the cart.
    object.GetTransform().SetParent(&GetTransform(), true);
    if (!canTake) return; // driving in: it rides along, and counts once the cart stands
    ++currentCount;
    lastCounted_ = GetEngine().GetClock().Time();
    if (currentCount >= maxCount) Depart();
}

void ObjectDepot::Arrived() {
    canTake = true;
    lastCounted_ = GetEngine().GetClock().Time();
    // What fell in on the way takes room like anything that lands now. Left out of the count, it
    // could heap the cart so high that nothing more lands in its volume while it is still short
    // of a load, and the cart would wait for good.
    const orbisk::Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount() && currentCount < maxCount; ++i)
        if (t.Child(i).Object().GetComponent<ConveyorObject>()) ++currentCount;
    if (currentCount >= maxCount) Depart();
}

void ObjectDepot::Depart() {
    // The frame routine of the design is a delayed call here: the same wait, and no
    // coroutine frame to allocate for every load.
    waiting_ = true;
    Invoke<&ObjectDepot::ExitMovement>(kWaitSeconds);
}

void ObjectDepot::ExitMovement() {
    waiting_ = false;
    MoveToExit();
    if (ObjectDepotManager* manager = ObjectDepotManager::instance.Get()) manager->SpawnNewDepot();
}

orbisk::TweenHandle ObjectDepot::DriveTo(const orbisk::Transform& place) {
    // The drive ends where the place is, taken in the cart's parent's space rather than the world's:
    // the whole production line may move with the board's framing (a turned phone) while a cart
    // drives, and the cart must still arrive where the place then is.
    const orbisk::Transform& t = GetTransform();
    const orbisk::Vec3 to =
        t.Parent() ? t.Parent()->InverseTransformPoint(place.Position()) : place.Position();
    return GetEngine().GetTweens().LocalMove(Owner(), to, kDriveSeconds);
}

void ObjectDepot::MoveToTarget() {
    ObjectDepotManager* manager = ObjectDepotManager::instance.Get();
    if (!manager || !manager->target) return;
    DriveTo(*manager->target).OnComplete(orbisk::Callback::Of<&ObjectDepot::Arrived>(*this));
}

void ObjectDepot::MoveToExit() {
    canTake = false;
    leaving_ = true;
    ObjectDepotManager* manager = ObjectDepotManager::instance.Get();
    if (!manager || !manager->exit) return;
    DriveTo(*manager->exit).OnComplete(orbisk::Callback::Of<&ObjectDepot::Left>(*this));
}

void ObjectDepot::Left() {
    // The cart goes together with everything parented to it: its load first, then itself.
    orbisk::Transform& t = GetTransform();
    for (std::size_t i = t.ChildCount(); i-- > 0;) {
        orbisk::SceneObject& child = t.Child(i).Object();
        if (child.GetComponent<ConveyorObject>()) orbisk::ObjectPool::Release(child);
    }
    orbisk::ObjectPool::Release(Owner());
}
