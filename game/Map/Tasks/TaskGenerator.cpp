/*
 * Creates orders together with their map markers, from a timed routine or on direct request.
 * Create makes the marker first, because the marker's instance id becomes the order's id, then has
 * the factory build the order and checks that its driving steps have road points. Only an order
 * that passes is stored, shown and announced. TryCreate respects the order limit; Create does not
 * look at it.
 */
#include "game/Map/Tasks/TaskGenerator.h"

#include <algorithm>
#include <limits>

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Routines/WaitForSeconds.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Storages/TaskFactory.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/Tasks/View/TaskController.h"
#include "game/Map/Tasks/View/TaskControllerFactory.h"

namespace Olvan::Map::Task {

using Core::Utils::RandomUtils;

void TaskGenerator::Inject(DI::Container& container) {
    _taskControllerFactory = &container.Resolve<TaskControllerFactory>();
    _taskFactory = &container.Resolve<TaskFactory>();
    _taskStorage = &container.Resolve<TaskStorage>();
    _config = &container.Resolve<Configs::TaskListConfig>();
    _eventManager = &container.Resolve<Core::Events::EventManager>();
}

void TaskGenerator::Awake() {
    if (AutoStart)
        StartTaskGenerator();
}

void TaskGenerator::OnDestroy() {
    StopRoutine(_spawnRoutine);
}

void TaskGenerator::StartTaskGenerator() {
    _spawnRoutine = StartRoutine(Spawn());
    _hasSpawnRoutine = true;
}

void TaskGenerator::RunStart() {
    // Once StartTaskGenerator has run, for instance through AutoStart, this does nothing, which
    // keeps a second routine from starting beside the first. Otherwise the first order is
    // attempted at once, not after the first wait.
    if (_hasSpawnRoutine)
        return;
    Create();
    StartTaskGenerator();
}

Engine::Routine TaskGenerator::Spawn() {
    for (;;) {
        // A new wait is drawn for each round, from 4 to 8 seconds by default. A round that finds
        // the limit reached creates nothing and waits again. The loop has no exit of its own;
        // OnDestroy stops it.
        co_await Engine::WaitForSeconds{RandomUtils::Random(_taskGenerationRange)};
        TryCreate();
    }
}

void TaskGenerator::TryCreate() {
    if (_taskStorage && _taskStorage->AvailableTaskCount() < _maxTaskAmount)
        Create();
}

void TaskGenerator::Create() {
    // The event manager is not required here: without it the order is still created, just not
    // announced.
    if (!_taskControllerFactory || !_taskFactory || !_taskStorage || !_config)
        return;
    TaskController* marker = _taskControllerFactory->Create();
    if (!marker) {
        Engine::Log::Warning("TaskGenerator: no marker could be made; no order created");
        return;
    }
    // The marker component's id, not its object's: that is what every event carries.
    const std::string id = std::to_string(marker->GetInstanceID());
    std::shared_ptr<TaskVO> task = _taskFactory->Create(id, *_config);
    std::optional<PathPoint> spawnPoint;
    std::string problem;
    if (!task) {
        problem = "the order list has no kinds";
    } else if (!(spawnPoint = GetSpawnPoint(*task))) {
        // GetSpawnPoint gives nothing both when there is no DELIVER step and when the first one
        // has no point; this scan tells the two apart for the log.
        bool hasDeliver = false;
        for (const TaskAction& a : task->actions)
            hasDeliver = hasDeliver || a.type == TaskActionType::DELIVER;
        problem = hasDeliver ? "no open road to place it on"
                             : "order kind " + std::to_string(task->configId) + " has no DELIVER step";
    } else {
        // The first DELIVER step is known to have a point by now, but a PICK_UP or a later DELIVER
        // may still lack one. AWAIT steps need none.
        for (const TaskAction& a : task->actions)
            if (HasRoadPoint(a.type) && !a.payload.point)
                problem = "no open road to place it on";
    }
    if (!problem.empty()) {
        // No order may wait without a place on the road: the unused marker goes at once.
        Engine::Log::Warning("TaskGenerator: order " + id + " not created: " + problem);
        Engine::Object::DestroyImmediate(marker->gameObject());
        return;
    }
    // Stored before the marker is initialised and announced last, so listeners to TASK_CREATED
    // find the order in the storage and its marker set up.
    _taskStorage->AddTask(task);
    const std::string avatar = CreateAvatar();
    marker->Init(CreateTaskVO(task, *spawnPoint, transform(), avatar));
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::TASK_CREATED, this);
}

void TaskGenerator::IncreaseTaskLimit(int32_t value) {
    // Summed in 64 bits, since overflow of a signed 32-bit sum is undefined: 2147483647 + 1
    // becomes 2147483648 here and is clamped back to 2147483647.
    const int64_t raised = static_cast<int64_t>(_maxTaskAmount) + value;
    _maxTaskAmount = static_cast<int32_t>(std::clamp<int64_t>(raised, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
}

std::optional<PathPoint> TaskGenerator::GetSpawnPoint(const TaskVO& task) {
    // The search ends at the first DELIVER step even if it has no point; a later one that has a
    // point is not used instead.
    for (const TaskAction& a : task.actions)
        if (a.type == TaskActionType::DELIVER)
            return a.payload.point;
    return std::nullopt;
}

std::string TaskGenerator::CreateAvatar() {
    return kAvatarPrefix + std::to_string(RandomUtils::Random(0, kAvatarCount));
}

}  // namespace Olvan::Map::Task
