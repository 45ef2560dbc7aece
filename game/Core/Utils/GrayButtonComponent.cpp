/*
 * Keeps a button's grey images in step with its stored interactable flag, working through the
 * image list that Awake gathers. A SetInteractable call before Awake stores the flag but finds no
 * images to change.
 */
#include "game/Core/Utils/GrayButtonComponent.h"

#include "engine/DI/Container.h"
#include "game/Core/SFX/SFXManager.h"

namespace Olvan::Core::Utils {

void GrayButtonComponent::Inject(DI::Container& container) {
    // Buttons outside the map scene have no sound manager and simply stay quiet.
    _sfxManager = container.TryResolve<SFX::SFXManager>();
}

void GrayButtonComponent::Awake() {
    // Clearing first keeps a repeated call from listing an image twice.
    _customChildrenList.clear();
    for (GrayImageComponent* image : GetComponentsInChildren<GrayImageComponent>(false))
        _customChildrenList.emplace_back(image);
    // The glow is hidden by a fully transparent colour; the image component itself is not switched
    // off.
    if (_glow)
        if (Engine::Image* glow = _glowImage.Get())
            glow->color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void GrayButtonComponent::SetInteractable(bool value) {
    _interactable = value;
    for (auto& image : _customChildrenList)
        if (GrayImageComponent* gray = image.Get())
            gray->SetSprite(value);
}

void GrayButtonComponent::PlaySFX() {
    if (_sfxManager)
        _sfxManager->Play(Map::Configs::SFXType::BUTTON_CLICK);
}

void GrayButtonComponent::UpdateGlow() {
    if (!_glow)
        return;
    if (Engine::Image* glow = _glowImage.Get())
        glow->color = _interactable ? _glowActiveColor : _glowInactiveColor;
}

}  // namespace Olvan::Core::Utils
