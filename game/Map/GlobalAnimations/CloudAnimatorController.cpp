/*
 * Switches the clouds by setting one animator bool, on or off. The animator is looked up in Awake;
 * without one, both calls do nothing.
 */
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"

namespace Olvan::Map::GlobalAnimations {

void CloudAnimatorController::Awake() {
    _animator = GetComponent<Engine::Animator>();
}

void CloudAnimatorController::PlayCloudsOn() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetBool(AreCloudsOn, true);
}

void CloudAnimatorController::PlayCloudsOff() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetBool(AreCloudsOn, false);
}

}  // namespace Olvan::Map::GlobalAnimations
