/*
 * Pools floating messages, with placement and return inherited from the base.
 */
#pragma once

#include "game/Core/Fx/AbstractOneShotFXPool.h"
#include "game/Core/Fx/FloatingMessageFX.h"

namespace Olvan::Core::Fx {

class FloatingMessageFXPool : public AbstractOneShotFXPool<FloatingMessageFX> {};

}  // namespace Olvan::Core::Fx
