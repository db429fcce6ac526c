/*
 * Places an object relative to its parent and derives world values up the parent chain, with the
 * world matrix cached until a setter or a re-parent marks the subtree dirty.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace orbisk {

void Transform::MarkDirty() {
    if (dirty_) return; // children of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // Refreshes the parents first, so a clean transform never has a dirty parent; the early
        // exit in MarkDirty depends on this.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorld();
    return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
    // The conjugate undoes the parent's rotation only when that rotation has unit length.
    SetLocalRotation(parent_ ? parent_->Rotation().Conjugate() * world : world);
}

Vec3 Transform::LossyScale() const {
    return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return LocalToWorld().AffineInverse().MultiplyPoint(world);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Loops are refused: when B is a child of A, putting A under B changes nothing.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Read before parent_ changes, while these still describe the old placement.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false; // force MarkDirty to walk the subtree
    MarkDirty();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3; an axis where the parent's
        // scale is zero gets 0 instead of a division by zero.
        SetLocalScale(
            {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0});
    }
    // Comes last because it may run hooks, which then see the finished placement.
    owner_.OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_.Name() == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

} // namespace orbisk
