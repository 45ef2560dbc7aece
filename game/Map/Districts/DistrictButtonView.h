#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Tweens/Tween.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/Map/Districts/DistrictManager.h"

// The look of a district's purchase button on the map, and its fade when the district is bought.
class DistrictButtonView : public Engine::Component {
  public:
    using DistrictType = Olvan::Map::Districts::DistrictType;
    using OnButtonDisappear = Olvan::Map::Districts::DistrictManager::OnButtonDisappear;

    // Designer values.
    void SetParts(Olvan::Core::Utils::GrayImageComponent* grayImage, Engine::CanvasGroup* canvasGroup,
                  Engine::Text* price, Olvan::Core::Utils::GrayButtonComponent* grayButton) {
        _grayImageComponent = grayImage;
        _canvasGroup = canvasGroup;
        _price = price;
        _grayButtonComponent = grayButton;
    }

    void Init(float disappearDuration, OnButtonDisappear e) {
        _disappearDuration = disappearDuration;
        _buttonEndDisappearEvent = std::move(e);
    }

    bool Interactable() const;
    float Opacity() const;
    void SetOpacity(float value);

    void SetPrice(int price);
    void UpdateButtonSprite(bool available);
    // Not animated: gone now, and nobody is told. Animated: the button stops taking taps,
    // fades out, then reports its district and goes.
    void DeleteButton(bool animated, DistrictType type);

    Engine::Text* priceLabel() const { return _price.Get(); }

  private:
    Engine::Ref<Olvan::Core::Utils::GrayImageComponent> _grayImageComponent;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _price;
    Engine::Ref<Olvan::Core::Utils::GrayButtonComponent> _grayButtonComponent;
    float _disappearDuration = 0.3f;
    OnButtonDisappear _buttonEndDisappearEvent;
    Engine::Tween _fade;
};
