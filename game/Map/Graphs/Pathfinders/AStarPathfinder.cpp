#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"

#include <algorithm>
#include <functional>

#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Graph.h"
#include "game/Map/Graphs/GraphIndex.h"
#include "game/Map/Graphs/Node.h"

namespace Olvan::Map {

namespace {
// Shared by every pathfinder so that two of them never mistake each other's stamps. 64 bits
// never wrap.
uint64_t gSearchEpoch = 0;
}  // namespace

float AStarPathfinder::EvaluateDistance(const Node& a, const Node& b) {
    return EvaluateDistance(a.GetPosition(), b.GetPosition());
}

void AStarPathfinder::Discover(Node* node, uint64_t epoch) {
    node->_searchEpoch = epoch;
    node->_closed = false;
    node->_discovery = _nextDiscovery++;
    // Positions cannot change during one search, so each is read once.
    node->_searchPosition = node->GetPosition();
    if (node->_graph)
        node->_graph->NoteSearched(node);
}

std::optional<std::vector<PathPoint>> AStarPathfinder::EvaluatePath(Node* start, Node* end) {
    if (!start || !end)
        return std::nullopt;
    const uint64_t epoch = ++gSearchEpoch;
    _open.clear();
    _nextDiscovery = 0;
    _settled = 0;

    const Engine::Vector3 endPosition = end->GetPosition();
    Discover(start, epoch);
    start->g = 0.0f;
    start->h = EvaluateDistance(start->_searchPosition, endPosition);
    start->f = 0.0f + *start->h;
    _open.push_back({*start->f, start->_discovery, start});

    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), Later);
        Node* current = _open.back().node;
        _open.pop_back();
        if (current->_closed)
            continue;  // an older entry of a node reached more cheaply since
        if (current == end)
            return ReconstructPath(start, end);
        current->_closed = true;
        ++_settled;

        const float currentG = *current->g;
        const Engine::Vector3 currentPosition = current->_searchPosition;
        // Ask for the neighbours' memory all at once; fetched one by one, the misses would
        // queue up behind each other.
        for (const Edge* edge : current->edgeList)
            __builtin_prefetch(edge);
        for (const Edge* edge : current->edgeList)
            __builtin_prefetch(edge->endNode);
        for (Edge* edge : current->edgeList) {
            Node* n = edge->endNode;
            if (!n)
                continue;
            const bool known = n->_searchEpoch == epoch;
            if (known && n->_closed)
                continue;
            if (!known)
                Discover(n, epoch);
            const float t = currentG + EvaluateDistance(currentPosition, n->_searchPosition);
            if (known && !(t < *n->g))
                continue;
            n->cameFrom = current;
            n->g = t;
            n->h = EvaluateDistance(n->_searchPosition, endPosition);
            n->f = t + *n->h;
            _open.push_back({*n->f, n->_discovery, n});
            std::push_heap(_open.begin(), _open.end(), Later);
        }
    }
    return std::nullopt;
}

std::vector<PathPoint> AStarPathfinder::ReconstructPath(Node* start, Node* destination) const {
    size_t length = 0;
    for (const Node* node = destination; node != start; node = node->cameFrom)
        ++length;
    std::vector<PathPoint> route;
    route.reserve(length);
    for (Node* node = destination; node != start;) {
        Node* prev = node->cameFrom;
        const std::string* edgeId = nullptr;
        if (prev->isTemp()) {
            edgeId = &*prev->tempSnappedEdgeId;
        } else if (node->isTemp()) {
            edgeId = &*node->tempSnappedEdgeId;
        } else if (Edge* e = prev->GetEdgeToNode(node)) {
            edgeId = &e->Id;
        }
        static const std::string kNoEdge;
        route.emplace_back(node->_searchPosition, node->Id(), edgeId ? *edgeId : kNoEdge);
        node = prev;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

bool AStarPathfinder::EvaluateRoute(const GraphIndex& index, const Engine::Vector3& startPosition,
                                    const Edge& startEdge, const Engine::Vector3& endPosition,
                                    const Edge& targetEdge, std::vector<RouteStep>& route) {
    route.clear();
    const uint32_t count = index.size();
    const uint32_t endSlot = count;
    const uint32_t startSlot = count + 1;
    if (_slots.size() != static_cast<size_t>(count) + 2) {
        _slots.assign(static_cast<size_t>(count) + 2, Slot{});
        _routeSearch = 0;
    }
    if (++_routeSearch >= (1u << 31)) {  // stamps would wrap: start them over
        for (Slot& slot : _slots)
            slot.stamp = 0;
        _routeSearch = 1;
    }
    const uint32_t open = _routeSearch * 2;
    const uint32_t closed = open + 1;
    _heap.clear();
    _byOrder.clear();
    _settled = 0;

    // The route end leaves its road forward, and backwards too on a two-way road; the
    // destination is entered from its road's start, and from its end on a two-way road. The
    // destination's ways in come after the real roads of the node they leave, as a splice
    // appends them.
    const uint32_t startFrom = index.SlotOf(startEdge.startNode);
    const uint32_t startTo = index.SlotOf(startEdge.endNode);
    const uint32_t startRoads[2] = {startTo, startFrom};
    const size_t startRoadCount = index.EdgeTo(startTo, startFrom) != GraphIndex::kNone ? 2 : 1;
    const uint32_t targetFrom = index.SlotOf(targetEdge.startNode);
    const uint32_t targetTo = index.SlotOf(targetEdge.endNode);
    const bool targetTwoWay = index.EdgeTo(targetTo, targetFrom) != GraphIndex::kNone;
    const Engine::Vector3* positions = index.Positions();
    Slot* slots = _slots.data();

    slots[startSlot] = {open, 0.0f, startSlot, 0};
    _byOrder.push_back(startSlot);
    _heap.push_back(Key(0.0f + EvaluateDistance(startPosition, endPosition), 0));

    while (!_heap.empty()) {
        std::pop_heap(_heap.begin(), _heap.end(), std::greater<>{});
        const uint32_t u = _byOrder[static_cast<uint32_t>(_heap.back())];
        _heap.pop_back();
        Slot& current = slots[u];
        if (current.stamp == closed)
            continue;  // an older entry of a node reached more cheaply since
        if (u == endSlot) {
            ReconstructRoute(index, startSlot, endSlot, endPosition, startEdge, targetEdge, route);
            return true;
        }
        current.stamp = closed;
        ++_settled;

        const float currentG = current.g;
        const Engine::Vector3 currentPosition = u == startSlot ? startPosition : positions[u];
        auto relax = [&](uint32_t v, const Engine::Vector3& position) {
            Slot& next = slots[v];
            const bool known = (next.stamp >> 1) == _routeSearch;
            if (known && next.stamp == closed)
                return;
            const float t = currentG + EvaluateDistance(currentPosition, position);
            if (!known) {
                next.stamp = open;
                next.order = static_cast<uint32_t>(_byOrder.size());
                _byOrder.push_back(v);
            } else if (!(t < next.g)) {
                return;
            }
            next.from = u;
            next.g = t;
            _heap.push_back(Key(t + EvaluateDistance(position, endPosition), next.order));
            std::push_heap(_heap.begin(), _heap.end(), std::greater<>{});
        };
        if (u == startSlot) {
            for (size_t i = 0; i < startRoadCount; ++i)
                relax(startRoads[i], positions[startRoads[i]]);
            continue;
        }
        for (const uint32_t v : index.Targets(u))
            relax(v, positions[v]);
        if (u == targetFrom)
            relax(endSlot, endPosition);
        if (targetTwoWay && u == targetTo)
            relax(endSlot, endPosition);
    }
    return false;
}

void AStarPathfinder::ReconstructRoute(const GraphIndex& index, uint32_t startSlot, uint32_t endSlot,
                                       const Engine::Vector3& endPosition, const Edge& startEdge,
                                       const Edge& targetEdge, std::vector<RouteStep>& route) const {
    size_t length = 0;
    for (uint32_t v = endSlot; v != startSlot; v = _slots[v].from)
        ++length;
    route.resize(length);
    // Filled from the destination back. The route start only has roads to real nodes, so the
    // first point is a real node reached along the start's road, and the destination is the
    // last point, reached along its own.
    size_t i = length;
    for (uint32_t v = endSlot; v != startSlot;) {
        const uint32_t prev = _slots[v].from;
        RouteStep& step = route[--i];
        if (v == endSlot) {
            step = {endPosition, nullptr, &targetEdge};
        } else {
            const Edge* edge = prev == startSlot ? &startEdge : index.EdgeAt(index.EdgeTo(prev, v));
            step = {index.Position(v), index.node(v), edge};
        }
        v = prev;
    }
}

}  // namespace Olvan::Map
