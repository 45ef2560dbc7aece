/*
 * Inherits all its behaviour; the type alone selects its pool.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotParticles.h"

namespace Olvan::Core::Fx {

class MoneySpreadFX : public AbstractOneShotParticles {};

}  // namespace Olvan::Core::Fx
