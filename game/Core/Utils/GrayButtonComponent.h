#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Color.h"
#include "engine/UI/Image.h"
#include "game/Core/Utils/GrayImageComponent.h"

namespace DI {
class Container;
}
namespace Olvan::Core::SFX {
class SFXManager;
}

namespace Olvan::Core::Utils {

// A button whose images turn grey while it is not interactable. It does not stop clicks: the
// click handlers check Interactable themselves. Its click plays the button sound.
class GrayButtonComponent : public Engine::Component {
  public:
    // Designer values.
    void SetGlow(Engine::Image* glowImage, Engine::Color activeColor, Engine::Color inactiveColor) {
        _glow = glowImage != nullptr;
        _glowImage = glowImage;
        _glowActiveColor = activeColor;
        _glowInactiveColor = inactiveColor;
    }

    void Inject(DI::Container& container) override;

    // Collects the grey images of this object and its active descendants; hides the glow.
    void Awake() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);

    // Bound to the button's clicks.
    void PlaySFX();

    // Shows the glow's active or inactive colour. Nothing calls it yet: the glow stays hidden.
    void UpdateGlow();

    const std::vector<Engine::Ref<GrayImageComponent>>& customChildren() const { return _customChildrenList; }

  private:
    bool _interactable = true;
    bool _glow = false;
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Color _glowActiveColor = Engine::Color::white();
    Engine::Color _glowInactiveColor = Engine::Color::clear();
    SFX::SFXManager* _sfxManager = nullptr;
    std::vector<Engine::Ref<GrayImageComponent>> _customChildrenList;
};

}  // namespace Olvan::Core::Utils
