/*
 * Starts the burst if a particle system is set; the text goes unused.
 */
#include "game/Core/Fx/AbstractOneShotParticles.h"

namespace Olvan::Core::Fx {

void AbstractOneShotParticles::Play(const std::string&) {
    if (Engine::ParticleSystem* system = particle.Get())
        system->Play();
}

}  // namespace Olvan::Core::Fx
