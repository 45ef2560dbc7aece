#pragma once

#include <optional>

#include "engine/Core/Ref.h"
#include "game/Configs/Task/TaskActionConfig.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Storages/vo/TaskAction.h"

namespace DI {
class Container;
}

namespace Olvan::Map {
class WPManager;
}

namespace Olvan::Map::Task {

// Turns one designer step into a concrete step; a driving step gets its own random point on
// the open roads.
class TaskActionFactory {
  public:
    void Inject(DI::Container& container);
    // Tests and tools may hand the waypoint manager in directly.
    void SetWPManager(WPManager* wpManager);

    TaskAction Create(const Configs::TaskActionConfig& config);
    TaskActionPayload CreatePayload(const Configs::TaskActionConfig& config);
    // A fresh random road point for PICK_UP and DELIVER; none for every other type, and none
    // while no road is open (the generator then gives up on the order).
    std::optional<PathPoint> CreatePathPoint(const Configs::TaskActionConfig& config);

  private:
    Engine::Ref<WPManager> _wpManager;
};

}  // namespace Olvan::Map::Task
