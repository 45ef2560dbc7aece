#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Olvan::Map::Agent {

// Switches the vehicle's animation between standing and driving through its "IsMoving" flag.
class AgentAnimatorController : public Engine::Component {
  public:
    static constexpr std::string_view IS_MOVING = "IsMoving";

    void SetAnimator(Engine::Animator* animator) { _animator = animator; }
    Engine::Animator* animator() const { return _animator.Get(); }

    void Await();
    void Move();

  private:
    const int32_t _isMovingHash = Engine::Animator::StringToHash(IS_MOVING);
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Olvan::Map::Agent
