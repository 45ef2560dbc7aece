/*
 * Keeps an object's components, active state and place in the tree in step with each other. The
 * first component attached becomes the transform; later ones go to the runtime, which injects and
 * wakes them. An object is active in the hierarchy when its own flag and its parent's combined
 * state are both true, and a change of that state flows down through the children.
 */
#include "engine/Core/GameObject.h"

#include <algorithm>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene* scene, std::string objectName) : _scene(scene) {
    name = std::move(objectName);
}

GameObject::~GameObject() {
    // Children first, so every component below still sees its parent while it goes.
    _children.Clear();
    // Last to first, so the transform at index 0 outlives the other components.
    while (!_components.empty())
        _components.pop_back();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_objectActive = _activeInHierarchy;
    ++_componentChanges;
    if (!_transform) {
        // The first component is always the transform; it takes no callbacks.
        _transform = static_cast<Transform*>(c);
        c->_transform = _transform;
        _transform->_parentTransform = _parent ? _parent->_transform : nullptr;
        c->_injected = c->_awoken = c->_started = true;
        _components.push_back(std::move(component));
        return;
    }
    c->_transform = _transform;
    _components.push_back(std::move(component));
    // Comes last because registering can run Awake at once, and Awake may look up this component
    // or its siblings in the list.
    _scene->runtime().Register(c);
}

void GameObject::ComponentDestroyRequested(Component* c) {
    c->_destroyRequested = true;
    ++_componentChanges;
}

// Erasing frees the component, since the list owns it. The change was already counted when the
// component was marked as going.
void GameObject::DetachComponent(Component* c) {
    auto it =
        std::find_if(_components.begin(), _components.end(), [c](const auto& p) { return p.get() == c; });
    if (it != _components.end())
        _components.erase(it);
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value || IsDestroyed())
        return;
    _activeSelf = value;
    RefreshActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // An unchanged combined state ends the descent. Switching off a child whose parent is already
    // off changes only its own flag and calls nothing.
    if (now == _activeInHierarchy)
        return;
    // Every component's copy is written before the first callback, so no callback meets a
    // half-updated object.
    SetActiveInHierarchyFlag(now);
    Runtime& rt = _scene->runtime();
    rt.ActivationChanged();
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c == _transform || c->IsDestroyed())
            continue;
        if (now) {
            if (!_activeInHierarchy)
                break;  // a callback switched us off again
            // Still held back: WakeHeld injects and wakes it once the hold ends.
            if (!c->_injected && rt.IsHeld(c))
                continue;
            rt.Wake(c);
        } else {
            if (c->_enableCalled) {
                // Cleared before the call, so a nested switch-off inside OnDisable does not call
                // it again.
                c->_enableCalled = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
    }
    // Held over the loop so the slots stay put; ones added on the way are seen too.
    const ChildList::Range walking = _children.walk();
    for (size_t i = 0; i < _children.slotCount(); ++i)
        if (GameObject* child = _children.slot(i))
            child->RefreshActiveInHierarchy(_activeInHierarchy);
}

void GameObject::SetActiveInHierarchyFlag(bool value) {
    _activeInHierarchy = value;
    for (const auto& c : _components)
        c->_objectActive = value;
}

void GameObject::SetParentObject(GameObject* parent) {
    _parent = parent;
    if (_transform)
        _transform->_parentTransform = parent ? parent->_transform : nullptr;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    // Must come before the parent is cleared, because siblings() picks the list from _parent. The
    // caller becomes the owner of the result.
    std::unique_ptr<GameObject> owned = siblings().Remove(this);
    if (owned)
        SetParentObject(nullptr);
    return owned;
}

ChildList& GameObject::siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

void GameObject::ReassignScene(Scene* scene) {
    _scene = scene;
    for (const auto& child : _children.walk())
        child->ReassignScene(scene);
}

}  // namespace Engine
