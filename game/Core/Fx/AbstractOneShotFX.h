#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "game/Core/Fx/IOneShotFX.h"
#include "game/Core/Fx/IOneShotFXPool.h"

namespace Olvan::Core::Fx {

// Base of the one-shot effects: plays once, then returns to its pool (or, taken from no pool,
// destroys its object).
class AbstractOneShotFX : public Engine::Component, public IOneShotFX<IOneShotFXPool, AbstractOneShotFX> {
  public:
    AbstractOneShotFX* Pool(IOneShotFXPool* pool) override {
        _pool = pool;
        return this;
    }
    void Play(const std::string& value) override = 0;

    void Despawn();
    IOneShotFXPool* pool() const { return _pool; }

  protected:
    IOneShotFXPool* _pool = nullptr;
};

}  // namespace Olvan::Core::Fx
