#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Math/Vector2.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::Configs {
class TaskListConfig;
}

namespace Olvan::Map::Task {

class TaskControllerFactory;
class TaskFactory;
class TaskStorage;

// Brings new orders onto the map: at random intervals while fewer orders exist than the
// limit, and on request (after a delivery, after a vehicle upgrade, on a debug key).
class TaskGenerator : public Engine::Component {
  public:
    static constexpr const char* kAvatarPrefix = "Sprites/CartoonAvatars/Avatar_";
    static constexpr int32_t kAvatarCount = 19;

    // Seconds between two attempts: x the shortest, y the longest wait.
    Engine::Vector2 _taskGenerationRange{4.0f, 8.0f};
    int32_t _maxTaskAmount = 3;
    bool AutoStart = true;

    void Inject(DI::Container& container) override;

    void Awake() override;
    void OnDestroy() override;

    bool IsRunning() const { return _hasSpawnRoutine; }
    void StartTaskGenerator();
    void RunStart();
    void TryCreate();
    void Create();
    // Adds the value; the limit stops at the ends of the 32-bit range instead of wrapping.
    void IncreaseTaskLimit(int32_t value);
    int32_t maxTaskAmount() const { return _maxTaskAmount; }

    // The point of the order's first DELIVER step; none for an order without one.
    static std::optional<PathPoint> GetSpawnPoint(const TaskVO& task);
    std::string CreateAvatar();

  private:
    Engine::Routine Spawn();

    TaskControllerFactory* _taskControllerFactory = nullptr;
    TaskFactory* _taskFactory = nullptr;
    TaskStorage* _taskStorage = nullptr;
    const Configs::TaskListConfig* _config = nullptr;
    Core::Events::EventManager* _eventManager = nullptr;
    Engine::RoutineHandle _spawnRoutine;
    bool _hasSpawnRoutine = false;
};

}  // namespace Olvan::Map::Task
