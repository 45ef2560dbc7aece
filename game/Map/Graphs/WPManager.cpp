/*
 * Owns the road graph and answers questions about it: routes between two points on roads, the
 * base, and random points on roads that have been opened. Init builds the graph once from the
 * child waypoints and the links, and zones added later pick out the available edges. A route
 * request resolves its two edge ids, answers at once when both lie on one road, and otherwise
 * searches the graph's compact index or, if that cannot serve, splices two temporary nodes into
 * the graph. Searches share member nodes and a step buffer, so they must not overlap.
 */
#include "game/Map/Graphs/WPManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Log/Log.h"
#include "engine/Math/Mathf.h"
#include "engine/Random/Random.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"

namespace Olvan::Map {

WPManager::WPManager() : _pathfinder(std::make_unique<AStarPathfinder>()) {}

WPManager::~WPManager() = default;

// The guard keeps a second call from adding the nodes and edges again, which also means links
// changed afterwards are not picked up.
void WPManager::Init() {
    if (_initialized)
        return;
    _initialized = true;
    for (DebugNode* waypoint : GetComponentsInChildren<DebugNode>(false))
        _graph.AddNode(waypoint->gameObject());
    for (const Link& link : links) {
        _graph.AddEdge(link.node1.Get(), link.node2.Get(), link.isSpawn);
        // A two-way link becomes two opposite edges, each with its own id and the same spawn flag.
        if (link.dir == Link::Direction::BI)
            _graph.AddEdge(link.node2.Get(), link.node1.Get(), link.isSpawn);
    }
}

// Makes the edges with both ends inside the zone available; a road crossing its border stays out.
// Null and already known zones are ignored. The edges are examined only during this call, so the
// graph must be built first.
void WPManager::AddAvailableZone(Engine::PolygonCollider2D* zone) {
    if (!zone)
        return;
    for (const auto& known : _zones)
        if (known == zone)
            return;
    _zones.push_back(zone);
    const Edge* spawn = _graph.GetSpawnEdge();
    for (Edge* edge : _graph.GetEdges()) {
        // A spawn edge that an earlier zone made available is not listed again, in either
        // direction.
        if (spawn && edge->IsSameConnection(spawn) && HasAvailableEdge(edge->Id))
            continue;
        const Engine::Vector3 from = edge->startNode->GetPosition();
        if (!zone->OverlapPoint({from.x, from.y}))
            continue;
        const Engine::Vector3 to = edge->endNode->GetPosition();
        if (!zone->OverlapPoint({to.x, to.y}))
            continue;
        _hashId.insert(edge->Id);
        _availableEdges.push_back(edge);
    }
}

// True means both pointers are set, which the callers rely on before dereferencing them. When both
// ids are unknown the warning names only the start.
bool WPManager::FindRoads(std::string_view startEdgeId, std::string_view targetEdgeId, Edge*& startEdge,
                          Edge*& targetEdge) const {
    _graph.FindEdges(startEdgeId, targetEdgeId, startEdge, targetEdge);
    if (startEdge && targetEdge)
        return true;
    Engine::Log::Warning("WPManager.EvaluatePath: no road edge \"" +
                         std::string(startEdge ? targetEdgeId : startEdgeId) + "\", no route");
    return false;
}

bool WPManager::SameRoad(const Edge& a, const Edge& b) {
    // IsSameConnection without reading the ids: both edges are what FindEdge answered, the
    // first edge with each id, so their ids are equal exactly when they are the same edge.
    return &a == &b || (a.startNode == b.endNode && a.endNode == b.startNode);
}

// Null tells the caller to use SplicedSearch instead. Both edges have to be in the index, since
// the search starts on one and ends on the other.
GraphIndex* WPManager::FastIndex(const Edge& startEdge, const Edge& targetEdge) {
    GraphIndex& index = _graph.SearchIndex();
    if (!_graph.HasPendingRestore() && index.usable() && index.Holds(startEdge) && index.Holds(targetEdge))
        return &index;
    return nullptr;
}

// Searches the graph itself with _routeStart and _routeEnd temporarily inserted on the two edges.
// The positions are set before the insertion, and the splice is removed before returning, so the
// next request meets the plain graph. Clearing the start's edge list on both sides keeps edges of
// one search out of another.
std::optional<std::vector<PathPoint>> WPManager::SplicedSearch(const Engine::Vector3& startPoint,
                                                               Edge& startEdge,
                                                               const Engine::Vector3& targetPoint,
                                                               Edge& targetEdge) {
    _routeStart.SetFixedPosition(startPoint);
    _routeEnd.SetFixedPosition(targetPoint);
    _routeStart.edgeList.clear();
    _graph.InsertTempNode(&_routeStart, &startEdge, true);
    _graph.InsertTempNode(&_routeEnd, &targetEdge, false);
    auto route = _pathfinder->EvaluatePath(&_routeStart, &_routeEnd);
    _graph.RemoveAndClearTempNodes();
    _routeStart.edgeList.clear();
    return route;
}

std::optional<std::vector<PathPoint>> WPManager::EvaluatePath(const PathPoint& start,
                                                              const PathPoint& target) {
    Edge* startEdge = nullptr;
    Edge* targetEdge = nullptr;
    if (!FindRoads(start.edgeToPoint, target.edgeToPoint, startEdge, targetEdge))
        return std::nullopt;
    // Opposite edges count as one road, so a start on A to B with a target on B to A also drives
    // straight to the target.
    if (SameRoad(*startEdge, *targetEdge))
        return std::vector<PathPoint>{target};
    // The same search on the graph's compact copy, which needs no splice and leaves the nodes
    // as they are, unless a splice or an earlier search still waits for its restore.
    GraphIndex* index = FastIndex(*startEdge, *targetEdge);
    if (!index)
        return SplicedSearch(start.point, *startEdge, target.point, *targetEdge);
    // _steps is reused between calls, and id strings are made only for the finished route.
    if (!_pathfinder->EvaluateRoute(*index, start.point, *startEdge, target.point, *targetEdge, _steps))
        return std::nullopt;
    std::vector<PathPoint> route;
    route.reserve(_steps.size());
    for (const RouteStep& step : _steps)
        route.push_back(ToPathPoint(step));
    return route;
}

bool WPManager::EvaluateRoute(const Engine::Vector3& startPoint, std::string_view startEdgeId,
                              const Engine::Vector3& targetPoint, std::string_view targetEdgeId,
                              std::vector<RouteStep>& route) {
    Edge* startEdge = nullptr;
    Edge* targetEdge = nullptr;
    if (!FindRoads(startEdgeId, targetEdgeId, startEdge, targetEdge)) {
        route.clear();
        return false;
    }
    if (SameRoad(*startEdge, *targetEdge)) {
        route.assign(1, {targetPoint, nullptr, targetEdge});
        return true;
    }
    // The buffer keeps its length until the answer is written: it is written over, not grown.
    if (GraphIndex* index = FastIndex(*startEdge, *targetEdge))
        return _pathfinder->EvaluateRoute(*index, startPoint, *startEdge, targetPoint, *targetEdge, route);
    route.clear();
    const auto points = SplicedSearch(startPoint, *startEdge, targetPoint, *targetEdge);
    if (!points)
        return false;
    // The fallback answers with ids, so each is looked up again to hand out the graph's own nodes
    // and edges.
    for (const PathPoint& p : *points)
        route.push_back({p.point, _graph.FindNode(p.pointId), _graph.FindEdge(p.edgeToPoint)});
    return true;
}

// A step without a node is the route's last point; it takes the id of _routeEnd, the node
// SplicedSearch uses as its destination.
PathPoint WPManager::ToPathPoint(const RouteStep& step) const {
    static const std::string kNoEdge;
    return PathPoint(step.point, step.node ? step.node->Id() : _routeEnd.Id(),
                     step.edge ? step.edge->Id : kNoEdge);
}

PathPoint WPManager::CreatePathPointFromEdge(const Edge& edge) const {
    return PathPoint(edge.GenerateRandomPoint(), edge.endNode->Id(), edge.Id);
}

std::optional<PathPoint> WPManager::GetSpawnPoint() {
    const Edge* spawn = _graph.GetSpawnEdge();
    if (!spawn)
        return std::nullopt;
    return CreatePathPointFromEdge(*spawn);
}

// The base is the middle of the spawn edge, so ends at (0, 0) and (4, 2) put it at (2, 1). Unlike
// GetSpawnPoint, it answers the same place each time while the road stays put.
std::optional<PathPoint> WPManager::GetBasePoint() const {
    const Edge* spawn = _graph.GetSpawnEdge();
    if (!spawn)
        return std::nullopt;
    const Engine::Vector3 start = spawn->startNode->GetPosition();
    const Engine::Vector3 end = spawn->endNode->GetPosition();
    return PathPoint(start + (end - start) * 0.5f, spawn->endNode->Id(), spawn->Id);
}

// Measures in a straight line, not along roads. Without a base it answers 0, which looks the same
// as standing on it.
float WPManager::GetDistanceFromBase(const Engine::Vector3& point) const {
    const auto base = GetBasePoint();
    if (!base)
        return 0.0f;
    return Engine::Vector3::Distance(point, base->point);
}

// Degrees anticlockwise from +x in the edge's own direction: from (0, 0) to (0, 5) gives 90, and
// the opposite edge gives -90. An unknown edge, or one whose ends share x and y, has no heading.
std::optional<float> WPManager::GetRoadHeading(const PathPoint& point) const {
    const Edge* edge = _graph.FindEdge(point.edgeToPoint);
    if (!edge)
        return std::nullopt;
    const Engine::Vector3 along = edge->endNode->GetPosition() - edge->startNode->GetPosition();
    if (along.x == 0.0f && along.y == 0.0f)
        return std::nullopt;
    return std::atan2(along.y, along.x) * Engine::Mathf::Rad2Deg;
}

std::optional<PathPoint> WPManager::GetRandomPoint() {
    if (_availableEdges.empty())
        return std::nullopt;
    // Range must leave out its upper bound here, or the index could run one past the last edge.
    const int32_t index = Engine::Random::Range(0, static_cast<int32_t>(_availableEdges.size()));
    return CreatePathPointFromEdge(*_availableEdges[static_cast<size_t>(index)]);
}

// _hashId holds the ids of the edges in _availableEdges, so the answer needs no walk through that
// list.
bool WPManager::HasAvailableEdge(std::string_view edgeId) const {
    return _hashId.find(edgeId) != _hashId.end();
}

}  // namespace Olvan::Map
