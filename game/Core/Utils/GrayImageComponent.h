/*
 * Swaps the sprite of an Image between two stored sprites. Awake looks the Image up, so a
 * SetSprite call before that changes nothing.
 */
#pragma once

#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/Image.h"

namespace Olvan::Core::Utils {

// An image that switches to a grey sprite while its button is not interactable.
class GrayImageComponent : public Engine::Component {
  public:
    // Only stores the pair; the image keeps its current sprite until the next SetSprite call.
    void SetSprites(std::shared_ptr<Engine::Sprite> defaultSprite,
                    std::shared_ptr<Engine::Sprite> graySprite) {
        _defaultSprite = std::move(defaultSprite);
        _graySprite = std::move(graySprite);
    }

    void Awake() override { _image = GetComponent<Engine::Image>(); }
    void SetSprite(bool interactable) {
        // Without an Image the call is ignored.
        if (Engine::Image* image = _image.Get())
            image->sprite = interactable ? _defaultSprite : _graySprite;
    }

  private:
    std::shared_ptr<Engine::Sprite> _graySprite;
    std::shared_ptr<Engine::Sprite> _defaultSprite;
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Olvan::Core::Utils
