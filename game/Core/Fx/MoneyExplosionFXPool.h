/*
 * A separate type lets the container resolve this pool by itself.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotFXPool.h"
#include "game/Core/Fx/MoneyExplosionFX.h"

namespace Olvan::Core::Fx {

class MoneyExplosionFXPool : public AbstractOneShotFXPool<MoneyExplosionFX> {};

}  // namespace Olvan::Core::Fx
