#pragma once

namespace Olvan::Core::Popup {

// What a popup's content may ask of the root holding it.
class IPopupRoot {
  public:
    virtual ~IPopupRoot() = default;
    virtual bool IsBackdropExitAvailable() const = 0;
    virtual void SetBackdropExitAvailable(bool value) = 0;
    virtual void ClosePopup() = 0;
    // True from ClosePopup on: the popup is on its way out and takes no more taps.
    virtual bool IsClosing() const = 0;
};

}  // namespace Olvan::Core::Popup
