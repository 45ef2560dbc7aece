/*
 * Gives access to the opacity and active flag of an icon object, through an image looked up once
 * in Awake; before that, writing the opacity does nothing.
 */
#include "game/Windows/GlobalMapWindow/RegionIcon.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Image.h"

namespace Olvan::Windows {

void RegionIcon::Awake() {
    _image = GetComponent<Engine::Image>();
}

float RegionIcon::Opacity() const {
    const Engine::Image* image = _image.Get();
    // A result of 0 can mean a fully transparent image or no image at all.
    return image ? image->color.a : 0.0f;
}

void RegionIcon::SetOpacity(float alpha) {
    if (Engine::Image* image = _image.Get())
        image->color.a = alpha;
}

bool RegionIcon::Active() const {
    return gameObject()->activeSelf();
}

void RegionIcon::SetActive(bool value) {
    gameObject()->SetActive(value);
}

}  // namespace Olvan::Windows
