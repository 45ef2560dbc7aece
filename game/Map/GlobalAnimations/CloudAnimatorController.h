#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Olvan::Map::GlobalAnimations {

// Brings the cloud cover in or sends it away; the animations themselves live in the animator's
// graph, selected by one flag.
class CloudAnimatorController : public Engine::Component {
  public:
    static constexpr const char* ARE_CLOUDS_ON = "AreCloudsOn";
    static constexpr int32_t AreCloudsOn = Engine::Animator::StringToHash(ARE_CLOUDS_ON);

    void Awake() override;

    void PlayCloudsOn();
    void PlayCloudsOff();

  private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Olvan::Map::GlobalAnimations
