#pragma once

#include <string>

#include "engine/Math/Vector3.h"

namespace Olvan::Map {

// A point on the road: where it is, what stands there (a node id, or a vehicle's id) and the
// designer-made edge it lies on or is reached along.
class PathPoint {
  public:
    PathPoint(const Engine::Vector3& point, std::string pointId, std::string edgeToPoint);

    Engine::Vector3 point;
    std::string pointId;
    std::string edgeToPoint;

    bool operator==(const PathPoint&) const = default;
};

}  // namespace Olvan::Map
