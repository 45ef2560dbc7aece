#pragma once

#include <optional>
#include <vector>

#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Map {

class Node;

// Finds the route between two nodes of the road graph: the points after the start, in
// driving order; none when the destination cannot be reached.
class IPathfinder {
  public:
    virtual ~IPathfinder() = default;
    virtual std::optional<std::vector<PathPoint>> EvaluatePath(Node* start, Node* destination) = 0;
};

}  // namespace Olvan::Map
