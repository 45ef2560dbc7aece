/*
 * Gives this burst its own type, and so its own pool.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotParticles.h"

namespace Olvan::Core::Fx {

class MoneyExplosionFX : public AbstractOneShotParticles {};

}  // namespace Olvan::Core::Fx
