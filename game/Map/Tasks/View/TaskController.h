#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Storages/vo/TaskVO.h"
#include "game/Map/Tasks/View/TaskViewState.h"
#include "game/Map/Tasks/View/vo/CreateTaskVO.h"

namespace Olvan::Core::Events {
class EventManager;
}

namespace Olvan::Map::Task {

class TaskViewController;

// An order's marker on the map. It stands at the road point of the order's current step,
// counts the order's lifespan until the goods are picked up, announces the expiry and follows
// the vehicle's progress, which it hears on the bus for its own order id alone (a city of
// thousands of orders does not call every marker for every step of every order). Its instance id is the
// order's id.
class TaskController : public Engine::Component {
  public:
    using StringArgs = Core::Events::CustomEventArgs<std::string>;

    void Inject(DI::Container& container) override;

    void Awake() override;
    void OnDestroy() override;

    // Called once by the generator right after the marker was made.
    void Init(const CreateTaskVO& data);
    void SetPosition(const PathPoint& point, Engine::Transform* parent);
    // The lifespan count, not yet started.
    Engine::Routine StartLifespan();
    void NextAction();
    void ProcessCompletedAction();
    void ProcessNextActionState();
    static TaskViewState ConvertActionTypeToViewState(TaskActionType type);

    void OnTaskProgress(Engine::Object* sender, StringArgs* args);
    void OnTaskCompleted(Engine::Object* sender, StringArgs* args);
    void DestroyTask();

    const std::optional<PathPoint>& CurrentPoint() const { return _currentPoint; }
    const TaskVOPtr& data() const { return _data; }
    int32_t currentActionIndex() const { return _currentActionIndex; }
    bool lifespanRunning() const { return _lifespanRoutine.IsRunning(); }
    TaskViewController* viewController() const { return _viewController.Get(); }

  private:
    bool IsMine(const StringArgs* args) const;
    // Hears the bus for this order id only (none: not at all), dropping an earlier id's.
    void ListenFor(const std::string* id);

    Core::Events::EventManager* _eventManager = nullptr;
    TaskVOPtr _data;
    Engine::RoutineHandle _lifespanRoutine;
    std::optional<PathPoint> _currentPoint;
    int32_t _currentActionIndex = -1;
    Engine::Ref<TaskViewController> _viewController;
    int _finishListener = 0;
    // The order id the marker listens for on the bus, while it does.
    std::optional<std::string> _listeningFor;
};

}  // namespace Olvan::Map::Task
