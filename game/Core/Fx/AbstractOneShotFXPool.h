#pragma once

#include <type_traits>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"
#include "engine/Pools/ObjectPool.h"
#include "game/Core/Fx/AbstractOneShotFX.h"
#include "game/Core/Fx/IOneShotFXPool.h"

namespace Olvan::Core::Fx {

// A pool of one effect kind whose spawn places the effect under a parent at a point.
template <class T>
class AbstractOneShotFXPool : public Engine::ObjectPool<T>, public IOneShotFXPool {
    static_assert(std::is_base_of_v<AbstractOneShotFX, T>, "the pool holds one-shot effects");

  public:
    // Takes a free effect (made if none is idle) and places it: it takes the parent's layer,
    // moves under the parent keeping its local pose, then goes to (x, y) of `position` at its
    // own world z, so effects keep their depth whatever z the caller had.
    T* Spawn(const Engine::Vector3& position, Engine::Transform* parent) {
        T* fx = Engine::ObjectPool<T>::Spawn();
        if (fx)
            Reinitialize(position, parent, *fx);
        return fx;
    }

    void DespawnFX(AbstractOneShotFX* fx) override {
        if (auto* item = dynamic_cast<T*>(fx))
            this->Despawn(item);
    }

  protected:
    static void Reinitialize(const Engine::Vector3& position, Engine::Transform* parent, T& fx) {
        Engine::Transform* t = fx.transform();
        if (parent) {
            fx.gameObject()->layer = parent->gameObject()->layer;
            t->SetParent(parent, false);
        }
        t->SetPosition({position.x, position.y, t->position().z});
    }
};

}  // namespace Olvan::Core::Fx
