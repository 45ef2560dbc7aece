#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"

namespace Olvan::Map {

class Edge;
class Graph;
class AStarPathfinder;

// One waypoint of the road graph, or a temporary route end spliced in for one search.
class Node {
  public:
    // A waypoint: its id is the decimal instance id of the scene object, its position the
    // object's world position, read live.
    explicit Node(Engine::GameObject* gameObject);
    // A route end that has no scene object: a fixed position and an id that no waypoint can
    // have (waypoint ids are decimal numbers).
    Node(std::string id, const Engine::Vector3& position);

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    std::vector<Edge*> edgeList;  // outgoing edges in the order they were added

  private:
    // Bookkeeping of the fast search, valid only while _searchEpoch matches the running search.
    // It sits next to the edge list so that a search touches as few cache lines as it can.
    friend class Graph;
    friend class GraphIndex;
    friend class AStarPathfinder;
    uint64_t _searchEpoch = 0;
    Engine::Vector3 _searchPosition;
    uint32_t _discovery = 0;
    bool _closed = false;
    uint32_t _slot = UINT32_MAX;  // place in the graph's compact copy

  public:
    std::optional<float> f;
    std::optional<float> g;
    std::optional<float> h;
    Node* cameFrom = nullptr;
    std::optional<std::string> tempSnappedEdgeId;  // set only on temporary nodes

    const std::string& Id() const { return _id; }
    bool isTemp() const { return tempSnappedEdgeId.has_value(); }

    Engine::Vector3 GetPosition() const;
    // Moves a node without a scene object (a reused route end).
    void SetFixedPosition(const Engine::Vector3& position);

    Edge* GetEdgeToNode(const Node* node) const;
    Edge* GetEdgeToNode(std::string_view id) const;
    Edge* GetEdge(std::string_view id) const;
    bool HasEdgeTo(const Node* node) const { return GetEdgeToNode(node) != nullptr; }
    void Clear();
    void EnableDebug() const;
    bool Equals(const Node* other) const { return other && other->_id == _id; }

    Engine::GameObject* gameObject() const { return _gameObject.Get(); }

    // The notice of the waypoint's transform (it moved, or it is going away): the graph's
    // compact copy reads this node's position again.
    static void OnWaypointChanged(void* node);

  private:
    Engine::Ref<Engine::GameObject> _gameObject;
    std::string _id;
    Engine::Vector3 _position;  // for nodes without a scene object
    Graph* _graph = nullptr;    // the graph that owns this node; none for a route end
};

}  // namespace Olvan::Map
