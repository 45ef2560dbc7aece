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

void AStarPathfinder::HeapPush(uint64_t key) {
    size_t i = _heap.size();
    _heap.push_back(key);
    uint64_t* a = _heap.data();
    while (i > 0) {
        const size_t parent = (i - 1) / 4;
        if (a[parent] <= key)
            break;
        a[i] = a[parent];
        i = parent;
    }
    a[i] = key;
}

uint64_t AStarPathfinder::HeapPop() {
    uint64_t* a = _heap.data();
    const uint64_t top = a[0];
    const uint64_t last = _heap.back();
    _heap.pop_back();
    const size_t n = _heap.size();
    if (n == 0)
        return top;
    size_t i = 0;
    for (;;) {
        const size_t first = 4 * i + 1;
        if (first >= n)
            break;
        const size_t end = std::min(first + 4, n);
        size_t best = first;
        for (size_t c = first + 1; c < end; ++c)
            if (a[c] < a[best])
                best = c;
        if (last <= a[best])
            break;
        a[i] = a[best];
        i = best;
    }
    a[i] = last;
    return top;
}

bool AStarPathfinder::EvaluateRoute(const GraphIndex& index, const Engine::Vector3& startPosition,
                                    const Edge& startEdge, const Engine::Vector3& endPosition,
                                    const Edge& targetEdge, std::vector<RouteStep>& route) {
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
    GraphIndex::Road startRoad;
    GraphIndex::Road targetRoad;
    if (!index.Find(startEdge, startRoad) || !index.Find(targetEdge, targetRoad)) {
        route.clear();
        return false;  // not roads of this copy: nothing to search
    }
    const uint32_t startRoads[2] = {startRoad.to, startRoad.from};
    const size_t startRoadCount = startRoad.twoWay ? 2 : 1;
    const uint32_t targetFrom = targetRoad.from;
    const uint32_t targetTo = targetRoad.to;
    const bool targetTwoWay = targetRoad.twoWay;
    const Engine::Vector3* positions = index.Positions();
    Slot* slots = _slots.data();

    slots[startSlot] = {open, 0.0f, startSlot, 0};
    _byOrder.push_back(startSlot);
    HeapPush(Key(0.0f + EvaluateDistance(startPosition, endPosition), 0));

    while (!_heap.empty()) {
        const uint32_t u = _byOrder[static_cast<uint32_t>(HeapPop())];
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
            HeapPush(Key(t + EvaluateDistance(position, endPosition), next.order));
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
    route.clear();
    return false;
}

void AStarPathfinder::ReconstructRoute(const GraphIndex& index, uint32_t startSlot, uint32_t endSlot,
                                       const Engine::Vector3& endPosition, const Edge& startEdge,
                                       const Edge& targetEdge, std::vector<RouteStep>& route) const {
    size_t length = 1;  // the destination
    for (uint32_t v = _slots[endSlot].from; v != startSlot; v = _slots[v].from)
        ++length;
    route.resize(length);  // the buffer's old points are written over, not made again
    // Filled from the destination back. The route start only has roads to real nodes, so the
    // first point is a real node reached along the start's road, and the destination is the
    // last point, reached along its own. The node and edge handles are not memory the search
    // touched; nothing in one pass waits for the last pass's, so their misses overlap.
    RouteStep* out = route.data() + length;
    *--out = {endPosition, nullptr, &targetEdge};
    for (uint32_t v = _slots[endSlot].from; v != startSlot;) {
        const uint32_t prev = _slots[v].from;
        const Edge* edge = prev == startSlot ? &startEdge : index.EdgeAt(index.EdgeTo(prev, v));
        *--out = {index.Position(v), index.node(v), edge};
        v = prev;
    }
}

}  // namespace Olvan::Map
