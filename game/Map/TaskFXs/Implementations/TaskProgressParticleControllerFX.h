#pragma once

#include "engine/Core/Ref.h"
#include "engine/Render/IParticleSystemStoppedHandler.h"
#include "engine/Render/ParticleSystem.h"
#include "game/Map/TaskFXs/Implementations/AbstractTaskProgressFX.h"

namespace Olvan::Map::Task {

// A burst of particles (hearts, sparks) that ends when its last particle is gone.
class TaskProgressParticleControllerFX : public AbstractTaskProgressFX,
                                         public Engine::IParticleSystemStoppedHandler {
  public:
    void Init(OnTryDespawn onEnd) override;
    void PlayAction() override;
    void OnParticleSystemStopped() override;

  private:
    Engine::Ref<Engine::ParticleSystem> _particles;
};

}  // namespace Olvan::Map::Task
