/*
 * Deals one random order from a list: it picks a kind, draws a lifespan and has the step factory
 * build each step. Create runs these stages and packs the results into a shared order, along with
 * the index of the kind.
 */
#include "game/Map/Storages/TaskFactory.h"

#include <algorithm>
#include <limits>

#include "engine/DI/Container.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/Storages/TaskActionFactory.h"

namespace Olvan::Map::Task {

using Core::Utils::RandomUtils;

void TaskFactory::Inject(DI::Container& container) {
    _actionFactory = &container.Resolve<TaskActionFactory>();
}

std::shared_ptr<TaskVO> TaskFactory::Create(const std::string& id, const Configs::TaskListConfig& list) {
    if (list.taskList.empty() || !_actionFactory)
        return nullptr;
    // Each draw is its own statement because C++ leaves the evaluation order of function arguments
    // unspecified, which could reorder the random draws.
    const int32_t index = GetRandomTaskIndex(list);
    const Configs::TaskConfig& config = list.taskList[static_cast<size_t>(index)];
    const float lifespan = GetLifespan(config);
    std::vector<TaskAction> actions = CreateActions(config);
    return std::make_shared<TaskVO>(id, lifespan, std::move(actions), config.backToSpawn, index);
}

int32_t TaskFactory::GetRandomTaskIndex(const Configs::TaskListConfig& list) {
    const auto count =
        static_cast<int32_t>(std::min<size_t>(list.taskList.size(), std::numeric_limits<int32_t>::max()));
    // The result is used directly as an index, so it must stay below count.
    return RandomUtils::Random(0, count);
}

float TaskFactory::GetLifespan(const Configs::TaskConfig& config) {
    return RandomUtils::Random(config.lifespanRange);
}

// Create has already checked the step factory; a direct caller must have set it first.
std::vector<TaskAction> TaskFactory::CreateActions(const Configs::TaskConfig& config) {
    std::vector<TaskAction> actions;
    actions.reserve(config.actions.size());
    for (const Configs::TaskActionConfig& step : config.actions)
        actions.push_back(_actionFactory->Create(step));
    return actions;
}

}  // namespace Olvan::Map::Task
