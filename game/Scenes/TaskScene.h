#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
namespace Olvan::Map::Task {
class TaskGenerator;
class TaskGlobalManager;
class TaskProgressFXSpawner;
}  // namespace Olvan::Map::Task

namespace Scenes {

// The orders' share of the map scene: the scene components TaskGenerator, TaskGlobalManager and
// TaskProgressFXSpawner, with the generator's pacing from content/Configs/Task/TaskGenerator.json
// (a wrong value is reported as "file: field: problem" and its default kept).
// DI::TaskInstaller binds them with the order content.
class TaskScene {
  public:
    static constexpr const char* kGeneratorFile = "Configs/Task/TaskGenerator.json";

    struct Parts {
        Olvan::Map::Task::TaskGenerator* generator = nullptr;
        Olvan::Map::Task::TaskGlobalManager* globalManager = nullptr;
        Olvan::Map::Task::TaskProgressFXSpawner* fxSpawner = nullptr;
    };

    // Places the three components at the root of the scene (or under `parent`).
    static Parts Build(Engine::Scene& scene, Engine::Transform* parent = nullptr);
    // The parts Build made, found again anywhere in the scene.
    static Parts Find(Engine::Scene& scene);
};

}  // namespace Scenes
