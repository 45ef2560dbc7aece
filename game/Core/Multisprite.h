#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/Image.h"

namespace Olvan::Core {

// An image that shows one of several sprites.
class Multisprite : public Engine::Component {
  public:
    void SetSprites(std::vector<std::shared_ptr<Engine::Sprite>> sprites) { _sprites = std::move(sprites); }
    const std::vector<std::shared_ptr<Engine::Sprite>>& Sprites() const { return _sprites; }

    int32_t selectedIndex() const { return _selectedIndex; }
    void SetSelectedIndex(int32_t index) {
        _selectedIndex = index;
        UpdateView();
    }

    // Shows the sprite at the index (none when the index is outside the list) at its natural size.
    void UpdateView();
    // Picks among all sprites but the last one (the draw excludes its upper end); 0 with one sprite.
    void SelectRandom();

  private:
    Engine::Image* ImageOf();

    std::vector<std::shared_ptr<Engine::Sprite>> _sprites;
    int32_t _selectedIndex = 0;
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Olvan::Core
