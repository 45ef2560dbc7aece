/*
 * Builds a concrete step from its configured type and time, adding a road point where the type
 * needs one. Create relies on CreatePayload, which in turn asks CreatePathPoint.
 */
#include "game/Map/Storages/TaskActionFactory.h"

#include "engine/DI/Container.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Map::Task {

void TaskActionFactory::Inject(DI::Container& container) {
    _wpManager = &container.Resolve<WPManager>();
}

void TaskActionFactory::SetWPManager(WPManager* wpManager) {
    _wpManager = wpManager;
}

TaskAction TaskActionFactory::Create(const Configs::TaskActionConfig& config) {
    return TaskAction(config.actionType, CreatePayload(config));
}

TaskActionPayload TaskActionFactory::CreatePayload(const Configs::TaskActionConfig& config) {
    TaskActionPayload payload;
    payload.point = CreatePathPoint(config);
    payload.timeout = config.time;
    return payload;
}

std::optional<PathPoint> TaskActionFactory::CreatePathPoint(const Configs::TaskActionConfig& config) {
    // Tested before the manager is asked, so a step without a place draws no point.
    if (!HasRoadPoint(config.actionType))
        return std::nullopt;
    WPManager* wp = _wpManager.Get();
    return wp ? wp->GetRandomPoint() : std::nullopt;
}

}  // namespace Olvan::Map::Task
