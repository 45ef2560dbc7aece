/*
 * Its own type keeps these bursts apart from the explosion pool's.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotFXPool.h"
#include "game/Core/Fx/MoneySpreadFX.h"

namespace Olvan::Core::Fx {

class MoneySpreadFXPool : public AbstractOneShotFXPool<MoneySpreadFX> {};

}  // namespace Olvan::Core::Fx
