#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Window/WindowController.h"
#include "game/Core/Window/WindowType.h"

namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::GlobalAnimations {
class CloudTransitionAnimation;
}

namespace Olvan::Core::Window {

// Switches the map scene's windows behind the clouds: a request covers the screen, the windows
// change while it is covered, then the cover opens again. The windows are the active
// WindowControllers on this object and below it when the manager is created.
class WindowManager : public Engine::Component {
  public:
    void SetInitType(WindowType type) { _initType = type; }
    WindowType initType() const { return _initType; }
    // The type requested last.
    WindowType activeWindow() const { return _activeWindow; }
    const std::vector<Engine::Ref<WindowController>>& windows() const { return _windows; }

    void Inject(DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    void OnWindowOpen(Engine::Object* sender, Events::CustomEventArgs<WindowType>* args);
    // A covering transition has closed: the requested window is shown, every other hidden, and
    // the cover opens.
    void OnAnimationFinished();

  private:
    void InitList();

    WindowType _initType = WindowType::NONE;
    Events::EventManager* _eventManager = nullptr;
    Engine::Ref<Map::GlobalAnimations::CloudTransitionAnimation> _windowCloudAnimation;
    std::vector<Engine::Ref<WindowController>> _windows;
    WindowType _activeWindow = WindowType::NONE;
    int _transitionListener = 0;
};

}  // namespace Olvan::Core::Window
