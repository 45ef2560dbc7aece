#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Image;
}

namespace Olvan::Windows {

// A small picture on a region of the global map.
class RegionIcon : public Engine::Component {
  public:
    void Awake() override;

    // The alpha of the image's colour; writing keeps red, green and blue.
    float Opacity() const;
    void SetOpacity(float alpha);
    bool Active() const;
    void SetActive(bool value);

  private:
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Olvan::Windows
