#pragma once

#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Image.h"

namespace Olvan::Core {

// Shows a customer's avatar from the game's built-in art.
class AvatarLoader : public Engine::Component {
  public:
    void SetImage(Engine::Image* image) { _image = image; }
    Engine::Image* image() const { return _image.Get(); }

    // The sprite under `path` ("Sprites/CartoonAvatars/Avatar_3"); no sprite when there is none.
    void LoadAvatar(std::string_view path);

  private:
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Olvan::Core
