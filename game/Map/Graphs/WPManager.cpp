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

void WPManager::Init() {
    if (_initialized)
        return;
    _initialized = true;
    for (DebugNode* waypoint : GetComponentsInChildren<DebugNode>(false))
        _graph.AddNode(waypoint->gameObject());
    for (const Link& link : links) {
        _graph.AddEdge(link.node1.Get(), link.node2.Get(), link.isSpawn);
        if (link.dir == Link::Direction::BI)
            _graph.AddEdge(link.node2.Get(), link.node1.Get(), link.isSpawn);
    }
}

void WPManager::AddAvailableZone(Engine::PolygonCollider2D* zone) {
    if (!zone)
        return;
    for (const auto& known : _zones)
        if (known == zone)
            return;
    _zones.push_back(zone);
    const Edge* spawn = _graph.GetSpawnEdge();
    for (Edge* edge : _graph.GetEdges()) {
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

std::optional<std::vector<PathPoint>> WPManager::EvaluatePath(const PathPoint& start,
                                                              const PathPoint& target) {
    Edge* startEdge = _graph.FindEdge(start.edgeToPoint);
    Edge* targetEdge = _graph.FindEdge(target.edgeToPoint);
    if (!startEdge || !targetEdge) {
        Engine::Log::Warning("WPManager.EvaluatePath: no road edge \"" +
                             (startEdge ? target.edgeToPoint : start.edgeToPoint) + "\", no route");
        return std::nullopt;
    }
    if (startEdge->IsSameConnection(targetEdge))
        return std::vector<PathPoint>{target};

    _routeStart.SetFixedPosition(start.point);
    _routeEnd.SetFixedPosition(target.point);
    // The same search on the graph's compact copy, which needs no splice and leaves the nodes
    // as they are, unless a splice or an earlier search still waits for its restore.
    GraphIndex& index = _graph.SearchIndex();
    if (!_graph.HasPendingRestore() && index.usable() && index.Holds(*startEdge) && index.Holds(*targetEdge))
        return _pathfinder->EvaluateRoute(index, _routeStart, *startEdge, _routeEnd, *targetEdge);

    _routeStart.edgeList.clear();
    _graph.InsertTempNode(&_routeStart, startEdge, true);
    _graph.InsertTempNode(&_routeEnd, targetEdge, false);
    auto route = _pathfinder->EvaluatePath(&_routeStart, &_routeEnd);
    _graph.RemoveAndClearTempNodes();
    _routeStart.edgeList.clear();
    return route;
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

std::optional<PathPoint> WPManager::GetBasePoint() const {
    const Edge* spawn = _graph.GetSpawnEdge();
    if (!spawn)
        return std::nullopt;
    const Engine::Vector3 start = spawn->startNode->GetPosition();
    const Engine::Vector3 end = spawn->endNode->GetPosition();
    return PathPoint(start + (end - start) * 0.5f, spawn->endNode->Id(), spawn->Id);
}

float WPManager::GetDistanceFromBase(const Engine::Vector3& point) const {
    const auto base = GetBasePoint();
    if (!base)
        return 0.0f;
    return Engine::Vector3::Distance(point, base->point);
}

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
    const int32_t index = Engine::Random::Range(0, static_cast<int32_t>(_availableEdges.size()));
    return CreatePathPointFromEdge(*_availableEdges[static_cast<size_t>(index)]);
}

bool WPManager::HasAvailableEdge(std::string_view edgeId) const {
    return _hashId.find(edgeId) != _hashId.end();
}

}  // namespace Olvan::Map
