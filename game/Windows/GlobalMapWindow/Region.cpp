/*
 * Holds a region's state and pushes it to the view: SetState stores it, then UpdateView tints the
 * image through ColorFor and passes the state to the icons.
 */
#include "game/Windows/GlobalMapWindow/Region.h"

#include "engine/UI/Image.h"
#include "game/Windows/GlobalMapWindow/RegionIconsManager.h"

namespace Olvan::Windows {

void Region::SetState(RegionState state) {
    _state = state;
    UpdateView();
}

// Stores the references without repainting, as SetColors does with its tints, so call SetState or
// UpdateView afterwards to make them show.
void Region::SetView(Engine::Image* regionImage, RegionIconsManager* icons) {
    _regionImage = regionImage;
    _regionIconsManager = icons;
}

void Region::SetColors(Engine::Color locked, Engine::Color active, Engine::Color completed) {
    _lockedColor = locked;
    _activeColor = active;
    _completedColor = completed;
}

Engine::Color Region::ColorFor(RegionState state) const {
    switch (state) {
        case RegionState::LOCKED:
            return _lockedColor;
        case RegionState::ACTIVE:
            return _activeColor;
        case RegionState::COMPLETED:
            return _completedColor;
    }
    return Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}

void Region::UpdateView() {
    if (Engine::Image* image = _regionImage.Get())
        image->color = ColorFor(_state);
    if (RegionIconsManager* icons = _regionIconsManager.Get())
        icons->SetIcon(_state);
}

}  // namespace Olvan::Windows
