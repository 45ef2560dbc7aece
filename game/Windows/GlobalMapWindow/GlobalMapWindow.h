#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Windows/GlobalMapWindow/RegionManager.h"

namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::Configs {
class RegionConfig;
}

namespace Olvan::Windows {

// The window of the game's regions. Its play button closes it behind the clouds and shows the
// city map.
class GlobalMapWindow : public Engine::Component {
  public:
    void SetRegionManager(RegionManager* manager) { _regionManager = manager; }

    void Inject(DI::Container& container) override;
    // Tints the regions when the window is created, so its first drawn frame shows their
    // states. The window's component is added after its regions, and a scene wakes its
    // components in creation order, so the region manager has collected them by then.
    void Awake() override;

    void OnPlayClick();

  private:
    Engine::Ref<RegionManager> _regionManager;
    Core::Events::EventManager* _eventManager = nullptr;
    const Map::Configs::RegionConfig* _config = nullptr;
};

}  // namespace Olvan::Windows
