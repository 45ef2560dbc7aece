/*
 * Creates a spinner under the given parent and starts its appearance before handing it to the
 * caller.
 */
#include "game/Loading/View/SpinnerFactory.h"

#include "engine/Core/Transform.h"

namespace Core {

SpinnerController* SpinnerFactory::Create(Engine::Transform* parent, bool appear) {
    SpinnerController* spinner = CreateUnder(parent);
    if (!spinner)
        return nullptr;
    spinner->ProcessEnter(appear);
    return spinner;
}

}  // namespace Core
