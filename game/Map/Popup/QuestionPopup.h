#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Ref.h"
#include "game/Core/Popup/AbstractPopupContent.h"

namespace Olvan::Map::Popup {

// A question with a gift and an ignore button. The backdrop only closes it once the gift's
// result has finished playing, so a stray tap cannot skip the answer.
class QuestionPopup : public Core::Popup::AbstractPopupContent {
  public:
    static constexpr const char* RESULT_STATE = "Result";
    static constexpr const char* kResultEndEvent = "ResultEndStateTrigger";

    void Awake() override;
    void Start() override;

    void OnGiftButton();
    void OnIgnoreButton();
    // The animation event at the end of the result.
    void ResultEndStateTrigger();

  private:
    Engine::Ref<Engine::Animator> _animator;
    const int32_t _resultStateHash = Engine::Animator::StringToHash(RESULT_STATE);
};

}  // namespace Olvan::Map::Popup
