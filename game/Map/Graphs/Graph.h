#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Core/GameObject.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/GraphIndex.h"
#include "game/Map/Graphs/Node.h"

namespace Olvan::Map {

class AStarPathfinder;

// The directed road graph. Lists keep creation order; the look-ups by id are indexed so a
// route search never scans the network, but they answer exactly what a front-to-back scan
// would (the first node or edge with that id).
class Graph {
  public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Wraps the scene object in a new node (no duplicate check). Answers the node.
    Node* AddNode(Engine::GameObject* gameObject);
    // Adds from -> to when both scene objects are nodes of this graph; otherwise nothing.
    void AddEdge(Engine::GameObject* fromNode, Engine::GameObject* toNode, bool isSpawn);
    Node* FindNode(std::string_view id) const;
    Edge* FindEdge(std::string_view id) const;
    // Both look-ups of a route request at once, their memory asked for together (one miss
    // after another would otherwise be what a request waits on).
    void FindEdges(std::string_view a, std::string_view b, Edge*& edgeA, Edge*& edgeB) const;

    // Splices a temporary route end into `targetEdge` for one search (see RemoveAndClearTempNodes).
    void InsertTempNode(Node* node, Edge* targetEdge, bool isStartNode);
    // Undoes every splice since the last call and empties the search fields the searches wrote.
    void RemoveAndClearTempNodes();

    // A uniformly chosen edge; none when the graph has no edges.
    Edge* GetRandomEdge() const;
    Edge* GetSpawnEdge() const { return _spawnEdge; }
    const std::vector<Edge*>& GetEdges() const { return _edges; }
    const std::vector<Node*>& GetNodes() const { return _nodes; }

    // The compact copy for route search, brought up to date first.
    GraphIndex& SearchIndex() {
        _index.Refresh(_nodes, _structureVersion);
        return _index;
    }
    // Whether a splice or a search's fields wait for RemoveAndClearTempNodes.
    bool HasPendingRestore() const {
        return _tempEdgesInUse > 0 || !_tempNodes.empty() || !_searched.empty();
    }
    // The node's waypoint moved: the compact copy reads its position again before the next
    // search (the waypoints' transforms say so themselves; see GraphIndex).
    void NoteWaypointMoved(const Node* node) { _index.NoteMoved(node); }

  private:
    friend class AStarPathfinder;

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using IdIndex = std::unordered_map<std::string, T*, StringHash, std::equal_to<>>;

    Edge* TakeTempEdge(Node* from, Node* to);
    // A search wrote this node's fields; the restore empties them.
    void NoteSearched(Node* node) { _searched.push_back(node); }

    std::vector<Edge*> _edges;
    std::vector<Node*> _nodes;
    Edge* _spawnEdge = nullptr;

    // Nodes and edges live side by side in creation order (a deque never moves them), which
    // keeps a search's memory reads close together.
    std::deque<Node> _ownedNodes;
    std::deque<Edge> _ownedEdges;
    IdIndex<Node> _nodeIndex;
    // Edges by id, looked up on every route request: an open table of (hash, edge) pairs whose
    // keys are the edges' own ids, so a look-up reads one entry, the edge it needs anyway and
    // its id (edges are never taken out of the graph).
    struct EdgeEntry {
        uint64_t hash = 0;
        Edge* edge = nullptr;
    };
    static uint64_t HashId(std::string_view id);
    Edge* Probe(std::string_view id, uint64_t hash) const;
    void IndexEdge(Edge* edge);
    std::vector<EdgeEntry> _edgeTable;  // a power of two long, at most half full
    size_t _indexedEdges = 0;

    // Splice and search records, so the restore touches only what changed.
    std::deque<Edge> _tempEdgePool;
    size_t _tempEdgesInUse = 0;
    std::vector<Node*> _splicedRealNodes;
    std::vector<Node*> _tempNodes;
    std::vector<Node*> _searched;

    GraphIndex _index;
    uint64_t _structureVersion = 0;
};

}  // namespace Olvan::Map
