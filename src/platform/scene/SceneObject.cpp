/*
 * Attaches components and keeps activeInHierarchy_ in step with the object's own flag and its
 * parents, telling the scene of a change and carrying it down the tree.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

namespace orbisk {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c, std::uint8_t frameHooks) {
    // Both fields must be set before Register, which reads them and may run hooks at once.
    c->owner_ = this;
    c->frameHooks_ = frameHooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.Register(ref);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActivity();
}

void SceneObject::OnParentChanged() {
    scene_.OnParentChanged();
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    Transform* parent = transform_.Parent();
    bool now = activeSelf_ && (!parent || parent->Object().ActiveInHierarchy());
    // No change here means none below, so the children are not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_.OnActivityChanged(*this, now);
    // Hooks may re-parent children; walk by index and re-check the bound.
    for (std::size_t i = 0; i < transform_.ChildCount(); ++i) transform_.Child(i).Object().RefreshActivity();
}

} // namespace orbisk
