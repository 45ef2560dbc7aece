#include "game/Map/TaskFXs/Implementations/TaskProgressParticleControllerFX.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Map::Task {

void TaskProgressParticleControllerFX::Init(OnTryDespawn onEnd) {
    _particles = GetComponent<Engine::ParticleSystem>();
    AbstractTaskProgressFX::Init(std::move(onEnd));
}

void TaskProgressParticleControllerFX::PlayAction() {
    if (Engine::ParticleSystem* p = _particles.Get())
        p->Play();
    else
        OnActionEnd();  // nothing to show: do not keep the effect object out of its pool
}

void TaskProgressParticleControllerFX::OnParticleSystemStopped() {
    OnActionEnd();
}

}  // namespace Olvan::Map::Task
