#pragma once

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"

namespace Scenes {

// The first component of type T on a scene object of that name: how installers find the parts a
// scene was built with when they bind them.
template <class T>
T* FindComponent(Engine::Scene& scene, const char* objectName) {
    for (Engine::GameObject* go : scene.AllObjects())
        if (go->name == objectName)
            if (T* c = go->GetComponent<T>())
                return c;
    return nullptr;
}

}  // namespace Scenes
