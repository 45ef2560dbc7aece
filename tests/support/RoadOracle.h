#pragma once

// The route search exactly as the road rules read: plain lists searched front to back, the
// splice and the full restore. Slow on purpose; tests and benchmarks hold the fast search
// in WPManager and AStarPathfinder against it.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Graph.h"
#include "game/Map/Graphs/Node.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace RoadOracle {

using Olvan::Map::Edge;
using Olvan::Map::Graph;
using Olvan::Map::Node;
using Olvan::Map::PathPoint;

inline float EvaluateDistance(const Node& a, const Node& b) {
    const Engine::Vector3 pa = a.GetPosition();
    const Engine::Vector3 pb = b.GetPosition();
    const float dx = pa.x - pb.x;
    const float dy = pa.y - pb.y;
    const float dz = pa.z - pb.z;
    return dx * dx + dy * dy + dz * dz;
}

inline bool Contains(const std::vector<Node*>& list, const Node* node) {
    for (const Node* n : list)
        if (n->Equals(node))
            return true;
    return false;
}

inline int GetLowestF(const std::vector<Node*>& list) {
    float best = *list[0]->f;
    int index = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i]->f.has_value() && *list[i]->f < best) {
            best = *list[i]->f;
            index = static_cast<int>(i);
        }
    }
    return index;
}

inline std::vector<PathPoint> ReconstructPath(Node* start, Node* destination) {
    std::vector<PathPoint> list;
    Node* node = destination;
    while (node != start) {
        Node* prev = node->cameFrom;
        std::string edgeId;
        if (prev->isTemp())
            edgeId = *prev->tempSnappedEdgeId;
        else if (node->isTemp())
            edgeId = *node->tempSnappedEdgeId;
        else
            edgeId = prev->GetEdgeToNode(node)->Id;
        list.insert(list.begin(), PathPoint(node->GetPosition(), node->Id(), edgeId));
        node = prev;
    }
    return list;
}

// `written`, when given, collects every node whose search fields the search set.
inline std::optional<std::vector<PathPoint>> EvaluatePath(Node* start, Node* end,
                                                          std::vector<Node*>* written = nullptr) {
    if (!start || !end)
        return std::nullopt;
    std::vector<Node*> open;
    std::vector<Node*> closed;
    if (written)
        written->push_back(start);
    start->g = 0.0f;
    start->h = EvaluateDistance(*start, *end);
    start->f = 0.0f + *start->h;
    open.push_back(start);
    while (!open.empty()) {
        const int i = GetLowestF(open);
        Node* current = open[static_cast<size_t>(i)];
        if (current == end)
            return ReconstructPath(start, end);
        open.erase(open.begin() + i);
        closed.push_back(current);
        for (Edge* edge : current->edgeList) {
            Node* n = edge->endNode;
            if (Contains(closed, n))
                continue;
            const float t = *current->g + EvaluateDistance(*current, *n);
            if (!Contains(open, n)) {
                open.push_back(n);
                if (written)
                    written->push_back(n);
            } else if (!(n->g.has_value() && t < *n->g)) {
                continue;
            }
            n->cameFrom = current;
            n->g = t;
            n->h = EvaluateDistance(*n, *end);
            n->f = *n->g + *n->h;
        }
    }
    return std::nullopt;
}

// The waypoint manager's search over `graph`, splicing fresh route ends and restoring every
// node afterwards. Route ends get the ids the manager gives its own.
//
// On networks of thousands of nodes the literal look-up and restore (a scan of every edge, a
// walk over every node) cost far more than the search itself. `Recorded` plumbing keeps its
// own id index (first edge with the id, as the scan finds) and restores only the nodes the
// splice and the search touched, which leaves the same graph; the search stays literal.
class Manager {
  public:
    enum class Plumbing { Literal, Recorded };

    explicit Manager(Graph& graph, Plumbing plumbing = Plumbing::Literal)
        : _graph(graph), _plumbing(plumbing) {
        if (_plumbing == Plumbing::Recorded)
            for (Edge* e : _graph.GetEdges())
                _index.try_emplace(e->Id, e);
    }

    Edge* FindEdge(const std::string& id) const {
        if (_plumbing == Plumbing::Recorded) {
            auto it = _index.find(id);
            return it == _index.end() ? nullptr : it->second;
        }
        for (Edge* e : _graph.GetEdges())
            if (e->Id == id)
                return e;
        return nullptr;
    }

    void InsertTempNode(Node* node, Edge* targetEdge, bool isStartNode) {
        node->tempSnappedEdgeId = targetEdge->Id;
        Edge* reverse = targetEdge->endNode->GetEdgeToNode(targetEdge->startNode);
        if (isStartNode) {
            node->edgeList.push_back(Make(node, targetEdge->endNode));
            if (reverse)
                node->edgeList.push_back(Make(node, targetEdge->startNode));
        } else {
            targetEdge->startNode->edgeList.push_back(Make(targetEdge->startNode, node));
            _touched.push_back(targetEdge->startNode);
            if (reverse) {
                targetEdge->endNode->edgeList.push_back(Make(targetEdge->endNode, node));
                _touched.push_back(targetEdge->endNode);
            }
        }
    }

    void RemoveAndClearTempNodes() {
        const std::vector<Node*>& walk = _plumbing == Plumbing::Recorded ? _touched : _graph.GetNodes();
        for (Node* n : walk) {
            if (n->isTemp())
                continue;  // collected for removal; none are ever in the list
            // A new list of the edges that do not end at a temporary node, in their old order
            // (built only when there is something to drop, which gives the same list).
            bool any = false;
            for (Edge* e : n->edgeList)
                any = any || e->endNode->isTemp();
            if (any) {
                std::vector<Edge*> kept;
                for (Edge* e : n->edgeList)
                    if (!e->endNode->isTemp())
                        kept.push_back(e);
                n->edgeList = kept;
            }
            n->Clear();
        }
        _temp.clear();
        _touched.clear();
    }

    std::optional<std::vector<PathPoint>> EvaluatePath(const PathPoint& start, const PathPoint& target) {
        Node startNode("route-start", start.point);
        Node endNode("route-end", target.point);
        Edge* startEdge = FindEdge(start.edgeToPoint);
        Edge* targetEdge = FindEdge(target.edgeToPoint);
        if (!startEdge || !targetEdge)
            return std::nullopt;
        if (startEdge->IsSameConnection(targetEdge))
            return std::vector<PathPoint>{target};
        InsertTempNode(&startNode, startEdge, true);
        InsertTempNode(&endNode, targetEdge, false);
        auto result = RoadOracle::EvaluatePath(&startNode, &endNode, &_touched);
        RemoveAndClearTempNodes();
        return result;
    }

  private:
    Edge* Make(Node* from, Node* to) {
        _temp.push_back(std::make_unique<Edge>(from, to));
        return _temp.back().get();
    }

    Graph& _graph;
    Plumbing _plumbing;
    std::unordered_map<std::string, Edge*> _index;
    std::vector<Node*> _touched;  // real nodes spliced into, and nodes the search wrote
    std::vector<std::unique_ptr<Edge>> _temp;
};

}  // namespace RoadOracle
