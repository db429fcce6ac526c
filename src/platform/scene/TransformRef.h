#pragma once
// A checked reference to a transform. Transforms live inside their scene
// objects, so the reference holds the object and reads empty once it is
// destroyed; authored links between parts of a level use it.

#include "platform/object/Object.h"
#include "platform/scene/SceneObject.h"

namespace orbisk {

/// Weak reference to the transform of a scene object.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(SceneObject* object) : object_(object) {}
    TransformRef(SceneObject& object) : object_(&object) {}
    TransformRef(Transform& transform) : object_(&transform.Object()) {}

    /// The transform, or null when unset or destroyed.
    Transform* Get() const {
        SceneObject* o = object_.Get();
        return o ? &o->GetTransform() : nullptr;
    }
    Transform* operator->() const { return Get(); }
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return object_.Get() != nullptr; }
    /// The scene object of the transform, or null.
    SceneObject* Object() const { return object_.Get(); }
    /// Activates or deactivates the transform's object when it exists.
    void SetActive(bool active) const {
        if (SceneObject* o = object_.Get()) o->SetActive(active);
    }

    /// Follows the object into its current life (see Ref::Renew).
    void Renew() { object_.Renew(); }

private:
    Ref<SceneObject> object_;
};

} // namespace orbisk
