#pragma once

#include <cstdint>
#include <string>

#include "engine/Math/Vector3.h"

namespace Olvan::Map {

class GraphIndex;
class Node;

// A directed road segment. Its id is a fresh random UUID, so ids differ between runs and
// are never stored anywhere.
class Edge {
  public:
    Edge(Node* from, Node* to);

    Node* startNode;
    Node* endNode;
    std::string Id;

    // A uniformly random point along the segment, ends included, from the shared random source.
    Engine::Vector3 GenerateRandomPoint() const;
    // The same id, or this edge is the exact reverse of `edge`. Two parallel edges in the same
    // direction are different connections.
    bool IsSameConnection(const Edge* edge) const;
    bool IsPointOnEdge(const Engine::Vector3& point) const;

    // A new version-4 UUID in canonical lower-case text form (36 characters).
    static std::string NewId();

  private:
    // Where the graph's compact copy keeps this edge's ends, so a route request finds them in
    // the edge it looked up already; valid only for the copy and build that wrote them.
    friend class GraphIndex;
    const GraphIndex* _index = nullptr;
    uint64_t _indexBuild = 0;
    uint32_t _slotFrom = 0;
    uint32_t _slotTo = 0;
    bool _twoWay = false;  // the copy holds the way back too
};

}  // namespace Olvan::Map
