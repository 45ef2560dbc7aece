#pragma once

namespace Olvan::Core::Fx {
class OneShotFXManager;
}
namespace Olvan::Core::Popup {
class PopupManager;
}

namespace DI {

class Container;

// The map scene's core singles: the event bus, the order storage, the effect and popup
// managers placed in the scene, and the sound manager (initialised when the container starts,
// which starts the music).
class MainInstaller {
  public:
    static void Install(Container& container, Olvan::Core::Fx::OneShotFXManager* oneShotFXManager,
                        Olvan::Core::Popup::PopupManager* popupManager);
};

}  // namespace DI
