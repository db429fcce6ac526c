#pragma once
// Position, rotation and scale of a scene object in its parent's space.
//
// Every scene object has exactly one transform, embedded in it. The world
// matrix is cached and recomputed lazily: a change marks the transform and
// its whole subtree dirty, so reading positions every frame stays cheap.

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace orbisk {

class SceneObject;

/// Local placement of a scene object and its place in the hierarchy.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this transform belongs to.
    SceneObject& Object() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    /// World-space position.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World-space rotation.
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    /// Scale relative to the world, ignoring skew (product of the chain's scales).
    Vec3 LossyScale() const;

    /// Local-to-world matrix (cached).
    const Mat4& LocalToWorld() const;
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return parent_; }
    /// Re-parents; with `keepWorld` the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    Transform& Child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    /// Makes room for `count` children, for a holder that takes and lets go of children in play.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    /// Direct child whose object has this name, or null.
    Transform* Find(std::string_view name) const;
    /// True when `ancestor` is this transform or one of its parents.
    bool IsChildOf(const Transform& ancestor) const;

private:
    void MarkDirty();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Mat4 world_;
    mutable bool dirty_ = true;
};

} // namespace orbisk
