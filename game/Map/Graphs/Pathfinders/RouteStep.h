#pragma once

#include "engine/Math/Vector3.h"

namespace Olvan::Map {

class Edge;
class Node;

// One point of a route in the road graph's own terms, for callers that drive a route rather
// than keep it: where to go, the waypoint standing there (none for the route's last point,
// which is the place the caller asked for) and the designer-made road the point lies on or is
// reached along. Both are the graph's own objects, valid as long as the graph; a route of
// these costs no string, and a buffer of them is reused from one search to the next.
struct RouteStep {
    Engine::Vector3 point;
    const Node* node = nullptr;
    const Edge* edge = nullptr;

    bool operator==(const RouteStep&) const = default;
};

}  // namespace Olvan::Map
