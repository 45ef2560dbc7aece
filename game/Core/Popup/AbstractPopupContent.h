#pragma once

#include <any>

#include "engine/Core/Component.h"
#include "game/Core/Popup/IPopupRoot.h"
#include "game/Core/Popup/PopupType.h"

namespace Olvan::Core::Popup {

// Base of every popup's content panel. The factory puts it into a fresh root and hands it the
// payload the popup was shown with (a DistrictType for the district popup, nothing for the
// question popup) before its first frame.
class AbstractPopupContent : public Engine::Component {
  public:
    IPopupRoot* PopupRoot = nullptr;
    PopupType Type = PopupType::Question;

    void Initialize(IPopupRoot* root, const std::any& payload) {
        PopupRoot = root;
        HandlePayload(payload);
    }

    virtual void HandlePayload(const std::any& payload) { (void)payload; }

    // The back button: closes the popup, as the close button of every content so far does. A
    // content whose close button does more overrides it.
    virtual void OnBackButton() {
        if (PopupRoot)
            PopupRoot->ClosePopup();
    }

    // Whether the root has started closing; an action that charges or grants checks it, so it
    // runs once however fast the taps come.
    bool IsClosing() const { return PopupRoot && PopupRoot->IsClosing(); }
};

}  // namespace Olvan::Core::Popup
