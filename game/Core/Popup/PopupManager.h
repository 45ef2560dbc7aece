#pragma once

#include <any>

#include "engine/Core/Component.h"
#include "game/Core/Popup/PopupFactory.h"
#include "game/Core/Popup/PopupType.h"

namespace DI {
class Container;
}

namespace Olvan::Core::Popup {

// The map scene's one way to show a popup. Every call builds a new popup as a child of this
// object, later ones on top.
class PopupManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    PopupRoot* ShowPopup(PopupType type, std::any payload = {});
    // A debug action: the question popup.
    void Test() { ShowPopup(PopupType::Question); }

    // The back button (Escape on desktop, the phone's or browser's back) closes the top popup.
    void Update() override;
    // Closes the topmost popup that is not already on its way out, as its close button would.
    // False, and nothing happens, when none is open: back never leaves the game by surprise.
    bool CloseTopPopup();

  private:
    PopupFactory* _popupFactory = nullptr;
};

}  // namespace Olvan::Core::Popup
