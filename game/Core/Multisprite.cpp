/*
 * Turns the selected index into a sprite on the image component, which is looked up on first use
 * and then kept.
 */
#include "game/Core/Multisprite.h"

#include "game/Core/Utils/RandomUtils.h"

namespace Olvan::Core {

Engine::Image* Multisprite::ImageOf() {
    if (!_image)
        _image = GetComponent<Engine::Image>();
    return _image.Get();
}

void Multisprite::UpdateView() {
    Engine::Image* image = ImageOf();
    if (!image)
        return;
    // With three sprites, 0 to 2 pick one, while -1 and 3 leave the image without a sprite.
    const bool inList = _selectedIndex >= 0 && static_cast<size_t>(_selectedIndex) < _sprites.size();
    image->sprite = inList ? _sprites[static_cast<size_t>(_selectedIndex)] : nullptr;
    image->SetNativeSize();
}

void Multisprite::SelectRandom() {
    const int32_t count = static_cast<int32_t>(_sprites.size());
    _selectedIndex = Utils::RandomUtils::Random(0, count - 1);
    UpdateView();
}

}  // namespace Olvan::Core
