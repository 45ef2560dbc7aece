/*
 * Loads a sprite by path into the linked image; without an image nothing is loaded.
 */
#include "game/Core/AvatarLoader.h"

#include "engine/Resources/Resources.h"

namespace Olvan::Core {

void AvatarLoader::LoadAvatar(std::string_view path) {
    if (Engine::Image* image = _image.Get())
        image->sprite = Engine::Resources::LoadSprite(path);
}

}  // namespace Olvan::Core
