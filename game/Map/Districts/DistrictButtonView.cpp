/*
 * Shows a button's price, sprite and opacity, and removes the button either at once or after a
 * fade. Each part may be missing, in which case its setter does nothing. The animated path runs in
 * a fixed order: taps off, fade to zero, callback, then destruction.
 */
#include "game/Map/Districts/DistrictButtonView.h"

#include <string>

#include "engine/Core/GameObject.h"

bool DistrictButtonView::Interactable() const {
    // A button without its component counts as not interactable, so it cannot be tapped.
    const auto* button = _grayButtonComponent.Get();
    return button && button->Interactable();
}

float DistrictButtonView::Opacity() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group ? group->alpha : 1.0f;
}

void DistrictButtonView::SetOpacity(float value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->alpha = value;
}

void DistrictButtonView::SetPrice(int price) {
    if (Engine::Text* label = _price.Get())
        label->SetText(std::to_string(price));
}

void DistrictButtonView::UpdateButtonSprite(bool available) {
    if (auto* image = _grayImageComponent.Get())
        image->SetSprite(available);
}

void DistrictButtonView::DeleteButton(bool animated, DistrictType type) {
    if (!animated) {
        // Hidden now, freed at the end of the frame: the caller may still be running on it.
        gameObject()->SetActive(false);
        Engine::Object::Destroy(gameObject());
        return;
    }
    if (_fade.IsActive())
        return;  // already on its way out: the district opens once
    // Taps go off before the fade starts, so the price popup cannot be opened for a district
    // already bought.
    if (auto* button = _grayButtonComponent.Get())
        button->SetInteractable(false);
    // The tween's lambdas hold a Ref instead of a raw this, as the button may be destroyed before
    // they run.
    Engine::Ref<DistrictButtonView> self(this);
    _fade = Engine::Tween::To([self] { return self ? self->Opacity() : 0.0f; },
                              [self](float a) {
                                  if (self)
                                      self->SetOpacity(a);
                              },
                              0.0f, _disappearDuration)
                .SetLink(gameObject())
                .OnComplete([self, type] {
                    if (!self)
                        return;
                    // Copied out: running it may reach back into this button.
                    OnButtonDisappear callback = self->_buttonEndDisappearEvent;
                    if (callback)
                        callback(type);
                    // Checked again because the callback may have destroyed this button.
                    if (self)
                        Engine::Object::Destroy(self->gameObject());
                });
}
