#pragma once

#include "engine/Core/Component.h"

namespace DI {

// Stands in for the loading scene until it has its spinner and privacy consent: moves on
// to the map scene on its first frame.
class BootSceneController : public Engine::Component {
  public:
    void Start() override;
};

}  // namespace DI
