#pragma once

#include <type_traits>
#include <vector>

#include "engine/Core/Object.h"

namespace DI {
class Container;
}

namespace Engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

// A behaviour on a scene object. The engine calls the lifecycle methods:
// Inject (fill services), Awake (once), OnEnable, Start (once, before the first Update),
// Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const { return _transform; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Fills the fields this component receives from the container.
    virtual void Inject(DI::Container& container);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Scheduled routines owned by this component. They stop when the component is
    // destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

  protected:
    Component() = default;

    // While asleep, the frame's Update pass goes past this component without calling it, so
    // thousands of components waiting on something cost the frame nothing. For an Update that
    // has nothing to do until a callback of the component's own wakes it again; a component
    // that is not listed for Update (it declares none) ignores this.
    void SetUpdateAsleep(bool asleep);

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* _gameObject = nullptr;
    // The object's transform and its active-in-hierarchy flag, copied here by the object: the
    // frame's passes and most updates ask for them every frame, and reading them off the
    // component spares a thousand-strong fleet a visit to each object.
    Transform* _transform = nullptr;
    bool _objectActive = true;
    bool _enabled = true;
    bool _injected = false;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    int _registryIndex = -1;
    // The runtime calls Start, Update and LateUpdate from short lists of the components that
    // need them; these are the component's places there (-1: not listed).
    int _startIndex = -1;
    int _updateIndex = -1;
    int _lateUpdateIndex = -1;
    // Set when the component's class is known to keep the empty Update / LateUpdate, so the
    // frame loop need not visit it for that phase.
    bool _noUpdate = false;
    bool _noLateUpdate = false;
};

namespace detail {
// Whether T declares (or inherits from a class below Component) its own Update / LateUpdate.
// A member that cannot be named from here (a private override) counts as declared.
template <class T>
constexpr bool DeclaresUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool DeclaresLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

}  // namespace Engine

#include "engine/Core/GameObject.h"
