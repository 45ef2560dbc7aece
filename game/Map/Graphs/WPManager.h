#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Map/Graphs/Graph.h"
#include "game/Map/Graphs/Link.h"
#include "game/Map/Graphs/Node.h"
#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Graphs/Pathfinders/RouteStep.h"

namespace Olvan::Map {

// Owns the city's road network: builds the graph from the links when created, knows which
// roads lie in the opened districts, hands out points for orders, spawning and the base, and
// finds routes between any two road points.
class WPManager : public Engine::Component {
  public:
    WPManager();
    ~WPManager() override;

    std::vector<Link> links;
    std::vector<Link>& Links() { return links; }
    void SetLinks(std::vector<Link> value) { links = std::move(value); }

    void Awake() override { Init(); }
    // Builds the graph from the waypoints under this object and the links; once.
    void Init();

    // Makes every road whose two ends lie inside the district's outline available for orders.
    void AddAvailableZone(Engine::PolygonCollider2D* zone);

    // The route from `start` to `target`: the points to drive through, in order. Two points on
    // the same road answer just the target. None when there is no route, or when a point names
    // an edge the network does not have (that one is logged).
    std::optional<std::vector<PathPoint>> EvaluatePath(const PathPoint& start, const PathPoint& target);
    // The same route in the graph's own terms, for a vehicle to drive: written over `route`
    // (its storage reused; left empty when there is none), one step per point EvaluatePath
    // answers (the same places and roads; two points on the same road give the one step to
    // the target). False where EvaluatePath answers none. Allocates nothing once the buffer has
    // held a route that long and the search is warm.
    bool EvaluateRoute(const Engine::Vector3& startPoint, std::string_view startEdgeId,
                       const Engine::Vector3& targetPoint, std::string_view targetEdgeId,
                       std::vector<RouteStep>& route);
    bool EvaluateRoute(const PathPoint& start, const PathPoint& target, std::vector<RouteStep>& route) {
        return EvaluateRoute(start.point, start.edgeToPoint, target.point, target.edgeToPoint, route);
    }
    // The point a step stands for, as EvaluatePath answers it.
    PathPoint ToPathPoint(const RouteStep& step) const;

    // A random point on the spawn road; none without one.
    std::optional<PathPoint> GetSpawnPoint();
    // The middle of the spawn road, where the vehicles' base is; none without a spawn road.
    std::optional<PathPoint> GetBasePoint() const;
    // Straight-line distance from the base (0 without a spawn road, which the content loader
    // rules out).
    float GetDistanceFromBase(const Engine::Vector3& point) const;
    // The heading, in degrees about the screen axis (0 along +x), of the road `point` lies on,
    // from its start to its end; none when the network has no such road or it has no length.
    std::optional<float> GetRoadHeading(const PathPoint& point) const;
    // A random point on a random available road; none while no district is open.
    std::optional<PathPoint> GetRandomPoint();

    const Graph& graph() const { return _graph; }
    Graph& graph() { return _graph; }
    const std::vector<Edge*>& availableEdges() const { return _availableEdges; }
    bool HasAvailableEdge(std::string_view edgeId) const;

  private:
    PathPoint CreatePathPointFromEdge(const Edge& edge) const;
    // Both roads of a route request, or none (logged) when the network lacks one.
    bool FindRoads(std::string_view startEdgeId, std::string_view targetEdgeId, Edge*& startEdge,
                   Edge*& targetEdge) const;
    // Two roads FindEdge answered are the same connection (Edge::IsSameConnection).
    static bool SameRoad(const Edge& a, const Edge& b);
    // Whether the compact copy can answer a search between these roads: always in play; not
    // while a splice waits for its restore or when the graph holds edges it cannot copy.
    GraphIndex* FastIndex(const Edge& startEdge, const Edge& targetEdge);
    // The search as the rules read: the route ends spliced into the graph, searched, restored.
    std::optional<std::vector<PathPoint>> SplicedSearch(const Engine::Vector3& startPoint, Edge& startEdge,
                                                        const Engine::Vector3& targetPoint, Edge& targetEdge);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<Engine::Ref<Engine::PolygonCollider2D>> _zones;
    std::unique_ptr<AStarPathfinder> _pathfinder;
    Graph _graph;
    std::vector<Edge*> _availableEdges;
    std::unordered_set<std::string, StringHash, std::equal_to<>> _hashId;
    bool _initialized = false;

    std::vector<RouteStep> _steps;  // EvaluatePath's search, before it becomes a list
    // The two route ends of a search, reused so a search makes no scene objects.
    Node _routeStart{"route-start", Engine::Vector3{}};
    Node _routeEnd{"route-end", Engine::Vector3{}};
};

}  // namespace Olvan::Map
