/*
 * Ties a component's enabled flag to its OnEnable and OnDisable calls, and passes enabling, sleep
 * and removal on to the scene's runtime while it has an object.
 */
#include "engine/Core/Component.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace Engine {

Component::~Component() {
    if (_gameObject && _registryIndex >= 0)
        _gameObject->scene()->runtime().Unregister(this);
}

void Component::Inject(DI::Container&) {}

void Component::SetUpdateAsleep(bool asleep) {
    if (_gameObject)
        _gameObject->scene()->runtime().SetUpdateAsleep(this, asleep);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (_enabled == value)
        return;
    _enabled = value;
    if (_gameObject)
        _gameObject->scene()->runtime().ComponentEnabledChanged();
    // The new value is already stored, though no callback runs from here.
    if (!_gameObject || !_awoken || !_gameObject->activeInHierarchy() || IsDestroyed())
        return;
    if (value && !_enableCalled) {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested call sees the
        // flag and runs OnDisable.
        _enableCalled = true;
        OnEnable();
    } else if (!value && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

}  // namespace Engine
