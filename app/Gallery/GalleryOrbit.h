#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Vector3.h"

namespace App {

// Moves its object round a circle so the gallery's trail has something to follow.
class GalleryOrbit : public Engine::Component {
  public:
    Engine::Vector3 centre;
    float radius = 0.5f;
    float degreesPerSecond = 180.0f;

    void Update() override;

  private:
    float _angle = 0.0f;
};

}  // namespace App
