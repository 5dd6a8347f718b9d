#pragma once
// GameObject: a named node of a scene with a tag, a layer, its own active flag and its components.
// Its Transform (components()[0]) places it in the hierarchy. Create objects with
// GameObject::Create (they join the active scene, or the first scene to load when none is loaded),
// copy them with Instantiate, remove them with Destroy (deferred to the end of the frame's phases).
//
// Lookups by name, tag and type see active objects only, in scene load order, then hierarchy order.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class GameObject final : public Object {
public:
    // New object in the active scene (or the pending first scene), active, with a plain Transform.
    static GameObject& Create(std::string name = "New Game Object");
    // Same, parented below `parent` (local values zero).
    static GameObject& Create(std::string name, Transform* parent);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transform_; }
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Inside the call: OnCreate/OnActivate for what becomes active, or OnDeactivate for what
    // stops being active, and the routines of every deactivated component are stopped.
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool isTemplate() const { return isTemplate_; }
    bool isMarkedForDestroy() const { return marked_; }

    // Creates the component; its hooks run inside this call when the object is active.
    // Adding a Transform subtype replaces the object's transform, keeping its place.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class RootList;
    GameObject() = default;
    GameObject(const GameObject&) = delete;

    Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    void ReplaceTransform(std::unique_ptr<Transform> transform, Component::Cloner cloner);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    int sceneHandle_ = 0;
    std::size_t worldIndex_ = 0;
    std::size_t rootSlot_ = 0;  // place in its scene's RootList while it is a root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool marked_ = false;
    bool torn_ = false;
};

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(source));
    } else {
        Log::Error("Instantiate: " + TypeName<T>() + " cannot be copied; the copy lacks it");
        return nullptr;
    }
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component), &detail::CloneComponent<T>);
    } else {
        Attach(std::move(component), &detail::CloneComponent<T>);
    }
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isMarkedForDestroy()) return t;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (Transform* t : transform_->Descendants(includeInactive)) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t : transform_->Descendants(includeInactive)) {
        for (T* found : t->gameObject().GetComponents<T>()) out.push_back(found);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
