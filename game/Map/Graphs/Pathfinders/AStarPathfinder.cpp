#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"

#include <algorithm>

#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Graph.h"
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

}  // namespace Olvan::Map
