/*
 * Pools level-up effects using only the inherited spawn and return.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotFXPool.h"
#include "game/Core/Fx/LevelUpFX.h"

namespace Olvan::Core::Fx {

class LevelUpFXPool : public AbstractOneShotFXPool<LevelUpFX> {};

}  // namespace Olvan::Core::Fx
