#pragma once

#include "engine/Pools/Template.h"

namespace Olvan::Map::Configs {
class ProgressActionList;
}

namespace Scenes {

// The order marker and the customer reaction object: laid out by content/Layouts/TaskMarker.json
// and content/Layouts/TaskProgressFX.json, animated by the graphs of the same names in
// content/Animators, with their values (scale, sorting, bar colours) from content/Templates.
class TaskTemplates {
  public:
    TaskTemplates() = delete;

    // `reactions` is the marker's ProgressActionList; it must outlive every marker.
    static Engine::Template TaskMarker(const Olvan::Map::Configs::ProgressActionList* reactions);
    static Engine::Template TaskProgressFX();
};

}  // namespace Scenes
