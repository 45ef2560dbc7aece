#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/RectTransform.h"

namespace Olvan::Map::Districts {

// An arrow at the screen's edge pointing at the nearest district price button while none is on
// screen, so a new player learns that the clouds can be bought before finding one by panning.
// It hides while a button shows and once every district is open (their buttons are gone).
class DistrictEdgeHint : public Engine::Component {
  public:
    // The buttons on the world canvas, and the arrow on the screen canvas (drawn pointing right).
    void SetParts(std::vector<Engine::Ref<Engine::RectTransform>> buttons, Engine::RectTransform* arrow) {
        _buttons = std::move(buttons);
        _arrow = arrow;
    }
    // How far inside the screen's edges the arrow's centre stays, in screen pixels per pixel
    // of the screen's short side.
    float edgeInset = 0.1f;

    void LateUpdate() override;

  private:
    std::vector<Engine::Ref<Engine::RectTransform>> _buttons;
    Engine::Ref<Engine::RectTransform> _arrow;
};

}  // namespace Olvan::Map::Districts
