#include "platform/scene/ObjectPool.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace orbisk {

namespace {
// Copies a pool keeps ready before it has to grow its list.
constexpr std::size_t kInitialRoom = 64;
} // namespace

SceneObject& ObjectPool::Take(Vec3 position) {
    SceneObject* object = nullptr;
    while (!object && !waiting_.empty()) {
        object = waiting_.back().Get(); // a copy may have been destroyed while it waited
        waiting_.pop_back();
    }
    if (object) {
        Transform& t = object->GetTransform();
        t.SetParent(&GetTransform(), false);
        t.SetPosition(position);
        t.SetRotation(Quat::Identity());
        object->GetComponent<Pooled>()->putAway_ = false;
        object->SetActive(true);
    } else {
        if (waiting_.capacity() < kInitialRoom) waiting_.reserve(kInitialRoom);
        object = &GetScene().Instantiate(prefab, &Owner());
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(Quat::Identity());
        object->AddComponent<Pooled>().pool = this;
    }
    ++live_;
    return *object;
}

void ObjectPool::Fill(std::size_t count) {
    if (!prefab) return;
    waiting_.reserve(std::max(count, kInitialRoom));
    // One batch: a copy put away before the batch ends has never woken.
    BuildScope build(GetScene());
    while (waiting_.size() < count) {
        SceneObject& object = GetScene().Instantiate(prefab, &Owner());
        auto& mark = object.AddComponent<Pooled>();
        mark.pool = this;
        mark.putAway_ = true;
        object.SetActive(false);
        waiting_.emplace_back(&object);
    }
}

void ObjectPool::Give(SceneObject& object) {
    Pooled* mark = object.GetComponent<Pooled>();
    if (!mark || mark->putAway_ || mark->pool.Get() != this) return;
    mark->putAway_ = true;
    // What a destroyed object would lose: its tweens and its delayed calls (routines end with the
    // deactivation below).
    GetEngine().GetTweens().KillAll(object);
    for (const auto& c : object.Components()) c->CancelInvoke();
    object.SetActive(false);
    object.GetTransform().SetParent(&GetTransform(), false);
    waiting_.emplace_back(&object);
    --live_;
}

void ObjectPool::Release(SceneObject& object) {
    Pooled* mark = object.GetComponent<Pooled>();
    if (ObjectPool* pool = mark ? mark->pool.Get() : nullptr) {
        pool->Give(object);
        return;
    }
    object.GetScene().Destroy(object);
}

} // namespace orbisk
