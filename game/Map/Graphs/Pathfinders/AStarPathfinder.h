#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Core/BitCast.h"
#include "engine/Math/Vector3.h"
#include "game/Map/Graphs/Pathfinders/IPathfinder.h"
#include "game/Map/Graphs/Pathfinders/RouteStep.h"

namespace Olvan::Map {

class Edge;
class GraphIndex;

// A* over the directed edges. Costs are squared segment lengths and the heuristic is the
// squared straight-line distance to the destination: vehicles rely on exactly these routes.
// Among open nodes of equal f the one discovered first is expanded first.
//
// The open set is a binary heap keyed by (f, discovery order) with lazy deletion, and the
// per-node bookkeeping is stamped with the search's number, so nothing is scanned or cleared
// up front and a warm pathfinder allocates nothing but the list it answers (the route search
// into a reused buffer allocates nothing at all). The search still
// writes f, g, h and cameFrom of every node it reaches; the graph's restore empties them.
class AStarPathfinder : public IPathfinder {
  public:
    std::optional<std::vector<PathPoint>> EvaluatePath(Node* start, Node* destination) override;

    // The route from `startPosition` on `startEdge` to `endPosition` on `targetEdge`: the
    // answer of splicing two route ends there into the graph, searching between them and
    // restoring, found on the graph's compact copy without writing a node. The two edges must
    // be edges of that graph. Writes the route over `route` (its storage reused; left empty
    // when there is none) and answers whether there is one.
    bool EvaluateRoute(const GraphIndex& index, const Engine::Vector3& startPosition, const Edge& startEdge,
                       const Engine::Vector3& endPosition, const Edge& targetEdge,
                       std::vector<RouteStep>& route);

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

    // Route search on the compact copy: one record per slot (the graph's nodes, then the route
    // end and the route start), valid while its stamp is this search's (open) or one more
    // (closed), so nothing is cleared between searches.
    struct Slot {
        uint32_t stamp = 0;
        float g = 0.0f;
        uint32_t from = 0;
        uint32_t order = 0;  // place in discovery order
    };
    // Open entries are (f, discovery order) packed into one integer: f is never negative,
    // and the bits of non-negative floats order as the floats do.
    static uint64_t Key(float f, uint32_t order) {
        return (static_cast<uint64_t>(Engine::BitCast<uint32_t>(f)) << 32) | order;
    }
    void ReconstructRoute(const GraphIndex& index, uint32_t startSlot, uint32_t endSlot,
                          const Engine::Vector3& endPosition, const Edge& startEdge, const Edge& targetEdge,
                          std::vector<RouteStep>& route) const;

    // The open keys as a four-way heap: half the levels of a binary one to climb down at each
    // pop. Keys are unique (the discovery order is in them), so every heap pops them alike.
    void HeapPush(uint64_t key);
    uint64_t HeapPop();

    std::vector<Slot> _slots;
    std::vector<uint64_t> _heap;
    std::vector<uint32_t> _byOrder;  // slot of each discovered node, in discovery order
    uint32_t _routeSearch = 0;
};

}  // namespace Olvan::Map
