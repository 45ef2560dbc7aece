/*
 * Connects the map window to its regions and to the game's events: Inject fetches the event
 * manager and the region config, Awake hands the config to the region manager, and a play click
 * publishes a window event.
 */
#include "game/Windows/GlobalMapWindow/GlobalMapWindow.h"

#include "engine/DI/Container.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Window/WindowType.h"
#include "game/Map/MapGameEvents.h"
#include "game/Windows/GlobalMapWindow/RegionManager.h"

namespace Olvan::Windows {

void GlobalMapWindow::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Core::Events::EventManager>();
    _config = &container.Resolve<Map::Configs::RegionConfig>();
}

// Inject has to run first; with a null config the manager shows its regions locked.
void GlobalMapWindow::Awake() {
    if (RegionManager* manager = _regionManager.Get())
        manager->Init(_config);
}

void GlobalMapWindow::OnPlayClick() {
    if (!_eventManager)
        return;
    _eventManager->Publish(
        Map::MapGameEvents::OPEN_WINDOW,
        Core::Events::CustomEventArgs<Core::Window::WindowType>(Core::Window::WindowType::NONE), this);
}

}  // namespace Olvan::Windows
