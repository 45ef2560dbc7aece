#pragma once

#include <string>

namespace Olvan::Core::Fx {

// A short effect that plays once. TPool is where it goes back when it is over.
template <class TPool, class TSelf>
class IOneShotFX {
  public:
    virtual ~IOneShotFX() = default;
    // Remembers the pool; answers the effect itself.
    virtual TSelf* Pool(TPool* pool) = 0;
    virtual void Play(const std::string& value) = 0;
};

}  // namespace Olvan::Core::Fx
