#pragma once

#include "engine/Core/Ref.h"
#include "engine/Render/IParticleSystemStoppedHandler.h"
#include "engine/Render/ParticleSystem.h"
#include "game/Core/Fx/AbstractOneShotFX.h"

namespace Olvan::Core::Fx {

// A one-shot particle burst: plays its particle system and goes back to its pool once the
// system has stopped and its last particle is gone.
class AbstractOneShotParticles : public AbstractOneShotFX, public Engine::IParticleSystemStoppedHandler {
  public:
    void SetParticle(Engine::ParticleSystem* system) { particle = system; }
    Engine::ParticleSystem* particleSystem() const { return particle.Get(); }

    void Play(const std::string& value) override;
    void OnParticleSystemStopped() override { Despawn(); }

  protected:
    Engine::Ref<Engine::ParticleSystem> particle;
};

}  // namespace Olvan::Core::Fx
