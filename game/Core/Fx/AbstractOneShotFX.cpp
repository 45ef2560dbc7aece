/*
 * Ends an effect by returning it to its remembered pool, or destroying its object.
 */
#include "game/Core/Fx/AbstractOneShotFX.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Core::Fx {

void AbstractOneShotFX::Despawn() {
    if (_pool)
        _pool->DespawnFX(this);
    else
        Engine::Object::Destroy(gameObject());
}

}  // namespace Olvan::Core::Fx
