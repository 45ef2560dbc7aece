#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Core::Fx {
class OneShotFXManager;
}
namespace Olvan::Map::Task {
class AgentTaskController;
}

namespace Olvan::Map::Agent {

class AgentNavigator;

// The face of one vehicle towards the fleet manager: hand it an order, cancel it, celebrate
// an upgrade, ask whether it is free.
class AgentController : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void Awake() override;

    // Starts the order on this vehicle; answers the vehicle's instance id.
    int32_t SetTask(Task::TaskVOPtr task);
    void Interrupt();
    // A level-up effect where the vehicle stands.
    void PlayLevelUp();

    bool IsAgentFree() const;
    // Called each time the vehicle becomes free again (not for the start, when it is free).
    void SetOnFree(std::function<void()> onFree);
    std::optional<std::string_view> TaskId() const;
    AgentNavigator* Navigator() const { return _navigator.Get(); }
    Task::AgentTaskController* taskController() const { return _taskController.Get(); }

  private:
    Engine::Ref<Core::Fx::OneShotFXManager> _oneShotFXManager;
    Engine::Ref<Task::AgentTaskController> _taskController;
    Engine::Ref<AgentNavigator> _navigator;
};

}  // namespace Olvan::Map::Agent
