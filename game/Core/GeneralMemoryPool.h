#pragma once

#include <concepts>

#include "engine/Core/Component.h"
#include "engine/Pools/ObjectPool.h"

namespace Olvan::Core {

// A plain pool of components without spawn arguments: spawning activates an item's scene
// object, returning it deactivates it.
template <class T>
requires std::derived_from<T, Engine::Component>
class GeneralMemoryPool : public Engine::ObjectPool<T> {
};

}  // namespace Olvan::Core
