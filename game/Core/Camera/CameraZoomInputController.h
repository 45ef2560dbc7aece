#pragma once

#include "engine/Core/Component.h"

namespace Olvan::Core::Events {
class EventManager;
}

namespace Olvan::Core {

// Developer keys on the map camera: F1, F2 and F3 open the second, third and fourth district at
// once, free of charge, by asking whoever runs the districts on the bus. Without districts in the
// scene nobody listens and the keys do nothing.
class CameraZoomInputController : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void Update() override;

  private:
    Events::EventManager* _eventManager = nullptr;
};

}  // namespace Olvan::Core
