#pragma once

#include "engine/Pools/Factory.h"
#include "game/Map/Tasks/View/TaskController.h"

namespace Olvan::Map::Task {

// Makes order markers from the marker template, filled from the map scene's container.
class TaskControllerFactory : public Engine::Factory<TaskController> {};

}  // namespace Olvan::Map::Task
