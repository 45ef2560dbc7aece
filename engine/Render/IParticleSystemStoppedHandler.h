#pragma once

namespace Engine {

// Components on a particle system's object that implement this hear when it has stopped
// and its last particle is gone.
class IParticleSystemStoppedHandler {
  public:
    virtual ~IParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

}  // namespace Engine
