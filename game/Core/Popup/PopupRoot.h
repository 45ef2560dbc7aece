#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "game/Core/Popup/IPopupRoot.h"

namespace Olvan::Core::Popup {

// The shared frame of every popup: backdrop, frame, enter and exit animations and the place
// where the content goes. Closing plays the exit animation; its end event destroys the popup.
class PopupRoot : public Engine::Component, public IPopupRoot {
  public:
    static constexpr const char* EXIT_CLICKED = "ExitClicked";
    static constexpr const char* kExitCompletedEvent = "OnExitCompleted";

    bool IsBackdropExitAvailable() const override { return _isBackdropExitAvailable; }
    void SetBackdropExitAvailable(bool value) override { _isBackdropExitAvailable = value; }
    // Starts the exit animation; the popup stays on screen while it plays but takes no more
    // taps: a quick second tap on a button that charges must not charge again. Closing a
    // closing popup does nothing.
    void ClosePopup() override;
    bool IsClosing() const override { return _isClosing; }

    // The animation event at the end of the exit animation: the popup goes, content included.
    void OnExitCompleted();
    // The backdrop's tap: closes only when the content allowed it.
    void OnBackdropClick();

    Engine::Transform* ContentContainer() const { return _contentContainer.Get(); }
    void SetContentContainer(Engine::Transform* container) { _contentContainer = container; }

    void Awake() override;

  private:
    void LockTaps();

    Engine::Ref<Engine::Animator> _animator;
    const int32_t _exitHash = Engine::Animator::StringToHash(EXIT_CLICKED);
    bool _isBackdropExitAvailable = false;
    bool _isClosing = false;
    Engine::Ref<Engine::Transform> _contentContainer;
};

}  // namespace Olvan::Core::Popup
