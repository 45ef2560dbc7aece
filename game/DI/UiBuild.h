#pragma once

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/UI/RectTransform.h"

namespace DI {

// Installers make their UI objects with a RectTransform, so the cast cannot miss.
inline Engine::RectTransform* Rect(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A UI object of the given size under a parent, placed relative to its anchor.
inline Engine::GameObject* UIChild(Engine::GameObject& parent, const std::string& name, Engine::Vector2 size,
                                   Engine::Vector2 position = {0.0f, 0.0f}) {
    Engine::GameObject* go = parent.scene()->CreateGameObject<Engine::RectTransform>(name, parent.transform());
    Rect(go)->SetSizeDelta(size);
    Rect(go)->SetAnchoredPosition(position);
    return go;
}

}  // namespace DI
