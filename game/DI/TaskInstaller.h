#pragma once

#include "game/Scenes/TaskScene.h"

namespace Olvan::Map::Configs {
class ProgressActionList;
class ProgressMessageDictionary;
class TaskListConfig;
}  // namespace Olvan::Map::Configs

namespace DI {

class Container;

// Binds the orders' share of the map scene (built by Scenes::TaskScene):
//
//     DI::TaskInstaller::Install(container, Scenes::TaskScene::Find(scene));
//
// Install loads and checks the order content (problems are logged as "file: field: problem"; a broken order
// list leaves the list empty, so no orders appear rather than the game stopping), then binds the configs,
// TaskFactory, TaskActionFactory, TaskControllerFactory from the marker template, the TaskProgressFXPool of 2
// from the reaction template, TaskStorage (unless bound already) and the three scene components. It needs
// WPManager, EventManager, PlayerConfig and PlayerSharedState bound by the other installers.
class TaskInstaller {
  public:
    static constexpr int kTaskProgressFXPoolSize = 2;

    using Parts = Scenes::TaskScene::Parts;

    static void Install(Container& container, const Parts& parts);
};

}  // namespace DI
