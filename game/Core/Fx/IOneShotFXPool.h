#pragma once

namespace Olvan::Core::Fx {

class AbstractOneShotFX;

// What an effect needs of the pool it came from, whatever the pool's item type.
class IOneShotFXPool {
  public:
    virtual ~IOneShotFXPool() = default;
    // Takes the effect back (deactivating it); ignored for an effect that is not out of this pool.
    virtual void DespawnFX(AbstractOneShotFX* fx) = 0;
};

}  // namespace Olvan::Core::Fx
