#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Core/ChildList.h"
#include "engine/Core/Component.h"
#include "engine/Core/Transform.h"

namespace Engine {

class Scene;

// A scene object: a transform, components in the order they were added, children in order,
// an active flag and a layer. Owned by its parent object, or by its scene when at the root.
class GameObject final : public Object {
  public:
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    int layer = 0;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = owned.get();
        Component* base = raw;
        base->_noUpdate = !detail::DeclaresUpdate<T>();
        base->_noLateUpdate = !detail::DeclaresLateUpdate<T>();
        AttachComponent(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Depth first, parent before children, siblings in order; this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : _children.walk())
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->_parent)
            if (go->_activeInHierarchy)
                if (T* t = go->GetComponent<T>())
                    return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Counts every component added to this object or going from it: a look-up of its own
    // components answers the same while this stays the same.
    uint32_t componentChanges() const { return _componentChanges; }
    // The children in order, to walk with a range for (also `size()`, `empty()`, `front()`,
    // `back()`); see ChildList for what a walk sees when children come and go on the way.
    ChildList::Range children() const { return _children.walk(); }
    const ChildList& childList() const { return _children; }
    GameObject* parentObject() const { return _parent; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Runtime;
    friend class ChildList;
    GameObject(Scene* scene, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (const auto& child : _children.walk())
            child->CollectInChildren(out, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> component);
    // The runtime's side of destroying a component: first it is marked going (look-ups skip
    // it from then on), and after its OnDestroy it leaves the list.
    void ComponentDestroyRequested(Component* c);
    void DetachComponent(Component* c);
    void RefreshActiveInHierarchy(bool parentActive);
    // Sets the flag and its copy in every component.
    void SetActiveInHierarchyFlag(bool value);
    // Sets the parent and tells the transform, which keeps its parent's transform at hand.
    void SetParentObject(GameObject* parent);
    std::unique_ptr<GameObject> DetachFromParent();
    // The list this object is in: its parent's children or its scene's roots.
    ChildList& siblings() const;
    void ReassignScene(Scene* scene);

    Scene* _scene;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _componentChanges = 0;
    ChildList _children;
    // The object's slot in its siblings' list, kept by the list (see ChildList).
    size_t _siblingIndex = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
