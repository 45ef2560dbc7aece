#pragma once

#include "engine/Pools/Template.h"

namespace Olvan::Map::Configs {
class ProgressActionList;
}

namespace DI {

// The order marker and the customer reaction object, with their designer values from
// content/Templates/TaskMarker.json and content/Templates/TaskProgressFX.json.
class TaskTemplates {
  public:
    TaskTemplates() = delete;

    // `reactions` is the marker's ProgressActionList; it must outlive every marker.
    static Engine::Template TaskMarker(const Olvan::Map::Configs::ProgressActionList* reactions);
    static Engine::Template TaskProgressFX();
};

}  // namespace DI
