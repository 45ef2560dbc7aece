#pragma once

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Text.h"
#include "game/Core/Fx/AbstractOneShotFX.h"

namespace Olvan::Core::Fx {

// A text that rises and fades over the map (a reward such as "+25$"). Its animation restarts
// whenever it is spawned; the clip's end event "OnAnimationEnd" sends it back to its pool.
class FloatingMessageFX : public AbstractOneShotFX {
  public:
    static constexpr const char* kAnimationEndEvent = "OnAnimationEnd";

    void SetText(Engine::Text* text) { _text = text; }
    Engine::Text* text() const { return _text.Get(); }

    void Awake() override;
    void Play(const std::string& value) override;
    void OnAnimationEnd() { Despawn(); }

  private:
    Engine::Ref<Engine::Text> _text;
};

}  // namespace Olvan::Core::Fx
