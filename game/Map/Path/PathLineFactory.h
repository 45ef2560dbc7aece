#pragma once

#include "engine/Pools/Factory.h"
#include "game/Map/Path/PathLineController.h"

namespace Olvan::Map::Path {

// Makes route lines from the route line template.
class PathLineFactory : public Engine::Factory<PathLineController> {};

}  // namespace Olvan::Map::Path
