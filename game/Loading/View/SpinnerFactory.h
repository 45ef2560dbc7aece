#pragma once

#include "engine/Pools/Factory.h"
#include "game/Loading/View/SpinnerController.h"

namespace Engine {
class Transform;
}

namespace Core {

// Makes loading spinners from the spinner template.
class SpinnerFactory : public Engine::Factory<SpinnerController, Engine::Transform*, bool> {
  public:
    // A new spinner under `parent`, keeping the template's local placement, its appearance
    // animated or not.
    SpinnerController* Create(Engine::Transform* parent, bool appear) override;
};

}  // namespace Core
