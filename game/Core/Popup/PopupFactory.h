#pragma once

#include <any>
#include <string>

#include "engine/Core/Transform.h"
#include "engine/Pools/Factory.h"
#include "game/Core/Popup/PopupRoot.h"
#include "game/Core/Popup/PopupType.h"

namespace DI {
class Container;
}

namespace Olvan::Core::Popup {

// Builds a popup: a fresh root from the root template under the parent, a fresh content of the
// type from the container, the content moved into the root and handed its payload.
class PopupFactory : public Engine::Factory<PopupRoot, Engine::Transform*, PopupType, std::any> {
  public:
    void Inject(DI::Container& container) { _container = &container; }

    // Null, with an error line, when no content is registered for the type (nothing is shown).
    PopupRoot* Create(Engine::Transform* parent, PopupType type, std::any payload) override;

  private:
    DI::Container* _container = nullptr;
};

}  // namespace Olvan::Core::Popup
