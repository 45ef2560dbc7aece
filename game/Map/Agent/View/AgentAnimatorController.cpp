/*
 * Sets one animator flag, false for standing and true for driving; without an animator both calls
 * do nothing.
 */
#include "game/Map/Agent/View/AgentAnimatorController.h"

namespace Olvan::Map::Agent {

void AgentAnimatorController::Await() {
    if (Engine::Animator* a = _animator.Get())
        a->SetBool(_isMovingHash, false);
}

void AgentAnimatorController::Move() {
    if (Engine::Animator* a = _animator.Get())
        a->SetBool(_isMovingHash, true);
}

}  // namespace Olvan::Map::Agent
