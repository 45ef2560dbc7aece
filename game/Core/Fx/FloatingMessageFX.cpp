#include "game/Core/Fx/FloatingMessageFX.h"

namespace Olvan::Core::Fx {

void FloatingMessageFX::Awake() {
    // The animator may sit on a child, so its position curve moves the text relative to where
    // the effect was spawned.
    if (auto* animator = GetComponentInChildren<Engine::Animator>(true))
        animator->AddEventHandler(kAnimationEndEvent, this, [this] { OnAnimationEnd(); });
}

void FloatingMessageFX::Play(const std::string& value) {
    if (Engine::Text* label = _text.Get())
        label->SetText(value);
}

}  // namespace Olvan::Core::Fx
