#pragma once

#include <memory>

#include "engine/Pools/Template.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
namespace Olvan::Map::Configs {
class ProgressActionList;
class ProgressMessageDictionary;
class TaskListConfig;
}  // namespace Olvan::Map::Configs
namespace Olvan::Map::Task {
class TaskGenerator;
class TaskGlobalManager;
class TaskProgressFXSpawner;
}  // namespace Olvan::Map::Task

namespace DI {

class Container;

// The orders' share of the map scene.
//
//     DI::TaskInstaller::Parts tasks = DI::TaskInstaller::Build(scene);      // while building the scene
//     DI::TaskInstaller::Install(container, tasks);                          // with the other installers
//
// Build places the scene components (TaskGenerator, TaskGlobalManager, TaskProgressFXSpawner)
// with the generator's pacing from content/Configs/Task/TaskGenerator.json. Install loads and
// checks the order content (problems are logged as "file: field: problem"; a broken order list
// leaves the list empty, so no orders appear rather than the game stopping), then binds the
// configs, TaskFactory, TaskActionFactory, TaskControllerFactory from the marker template, the
// TaskProgressFXPool of 2 from the reaction template, TaskStorage (unless bound already) and
// the three scene components. It needs WPManager, EventManager, PlayerConfig and
// PlayerSharedState bound by the other installers.
class TaskInstaller {
  public:
    static constexpr const char* kGeneratorFile = "Configs/Task/TaskGenerator.json";
    static constexpr int kTaskProgressFXPoolSize = 2;

    struct Parts {
        Olvan::Map::Task::TaskGenerator* generator = nullptr;
        Olvan::Map::Task::TaskGlobalManager* globalManager = nullptr;
        Olvan::Map::Task::TaskProgressFXSpawner* fxSpawner = nullptr;
    };

    static Parts Build(Engine::Scene& scene, Engine::Transform* parent = nullptr);
    static Parts Find(Engine::Scene& scene);
    static void Install(Container& container, const Parts& parts);
};

}  // namespace DI
