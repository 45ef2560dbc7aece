#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math/Vector3.h"
#include "game/Map/Graphs/Pathfinders/IPathfinder.h"

namespace Olvan::Map {

// A* over the directed edges. Costs are squared segment lengths and the heuristic is the
// squared straight-line distance to the destination: vehicles rely on exactly these routes.
// Among open nodes of equal f the one discovered first is expanded first.
//
// The open set is a binary heap keyed by (f, discovery order) with lazy deletion, and the
// per-node bookkeeping is stamped with the search's number, so nothing is scanned or cleared
// up front and a warm pathfinder allocates nothing but the route it answers. The search still
// writes f, g, h and cameFrom of every node it reaches; the graph's restore empties them.
class AStarPathfinder : public IPathfinder {
  public:
    std::optional<std::vector<PathPoint>> EvaluatePath(Node* start, Node* destination) override;

    // Squared Euclidean distance between the two nodes' current positions.
    static float EvaluateDistance(const Node& a, const Node& b);
    static float EvaluateDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }

    // Nodes expanded by the last search (for benchmarks and tests).
    size_t lastSettledCount() const { return _settled; }

  private:
    struct OpenEntry {
        float f;
        uint32_t discovery;
        Node* node;
    };
    static bool Later(const OpenEntry& a, const OpenEntry& b) {
        return a.f > b.f || (a.f == b.f && a.discovery > b.discovery);
    }
    void Discover(Node* node, uint64_t epoch);
    std::vector<PathPoint> ReconstructPath(Node* start, Node* destination) const;

    std::vector<OpenEntry> _open;
    uint32_t _nextDiscovery = 0;
    size_t _settled = 0;
};

}  // namespace Olvan::Map
