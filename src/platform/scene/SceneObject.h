#pragma once
// A node of the scene: a name, an active flag, a transform and components.
//
// Objects are made and destroyed through their `Scene`. Components are found
// by type (the first match in attach order), which is how the game's parts
// look each other up when a level is wired.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbisk {

class Scene;

/// One object of the scene graph.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return scene_; }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and all its parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object and with it its subtree.
    void SetActive(bool active);

    /// Keeps the object (and its subtree) when another scene is loaded.
    void SetKeepAcrossLoads(bool keep) { keepAcrossLoads_ = keep; }
    bool KeepAcrossLoads() const { return keepAcrossLoads_; }

    /// Attaches a new component; its hooks start as the scene rules say.
    template<class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Attach(std::move(owned), FrameHooksOf<T>());
        return c;
    }
    /// First live component of type T (or derived), or null.
    template<class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// First component of type T on this object or below it (depth first), or null.
    template<class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Appends every component of type T on this object and below it to `out`.
    template<class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->Object().GetComponentsInChildren<T>(out, includeInactive);
    }
    /// Components in attach order (destroyed ones are skipped by the accessors above).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Called by Transform after a re-parent.
    void OnParentChanged();

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c, std::uint8_t frameHooks);
    void RefreshActivity();

    Scene& scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAcrossLoads_ = false;
    bool destroyed_ = false;
};

} // namespace orbisk
