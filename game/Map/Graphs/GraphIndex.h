#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Vector3.h"

namespace Olvan::Map {

class Edge;
class Node;

// A compact copy of the road graph for route search: nodes by slot, each node's outgoing
// edges as a run of target slots in edge-list order, and the nodes' world positions.
// Reading positions through the scene hierarchy and chasing node and edge objects around
// memory is what a search on a large network would otherwise spend its time on.
//
// Positions are read from the scene on first use and kept until any transform changes
// (Engine::Transform::ChangeCount), so a waypoint moved in the editor is seen by the next
// search. The structure is rebuilt when the graph's structure version moves on.
class GraphIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Brings the copy up to date; cheap when nothing changed.
    void Refresh(const std::vector<Node*>& nodes, uint64_t structureVersion);
    // False when the graph holds an edge to a node it does not list; searches must then walk
    // the nodes themselves.
    bool usable() const { return _usable; }

    uint32_t size() const { return static_cast<uint32_t>(_nodes.size()); }
    Node* node(uint32_t slot) const { return _nodes[slot]; }
    // The node's slot, or kNone when it is not a node of the indexed graph.
    uint32_t SlotOf(const Node* node) const;
    // Whether both ends of the edge are nodes of the indexed graph.
    bool Holds(const Edge& edge) const;

    std::span<const uint32_t> Targets(uint32_t slot) const {
        return {_targets.data() + _first[slot], _targets.data() + _first[slot + 1]};
    }
    // The first edge of the node's list that ends at `target`: its place among the runs of
    // targets, or kNone.
    uint32_t EdgeTo(uint32_t slot, uint32_t target) const;

    // Ids as text side by side, so a route copies them without visiting a node or an edge
    // (ids never change once made).
    std::string_view NodeId(uint32_t slot) const { return Text(_nodeText, _nodeIdAt, slot); }
    std::string_view EdgeId(uint32_t edge) const { return Text(_edgeText, _edgeIdAt, edge); }

    const Engine::Vector3& Position(uint32_t slot) {
        Place& place = _places[slot];
        if (place.stamp != _positionStamp)
            Load(slot);
        return place.position;
    }

  private:
    struct Place {
        Engine::Vector3 position;
        uint32_t stamp = 0;
    };
    void Load(uint32_t slot);
    static std::string_view Text(const std::string& text, const std::vector<uint32_t>& at, uint32_t i) {
        return std::string_view(text).substr(at[i], at[i + 1] - at[i]);
    }

    std::vector<Node*> _nodes;
    std::vector<uint32_t> _first;    // per slot, where its run starts in _targets (one extra at the end)
    std::vector<uint32_t> _targets;  // end node slot of each edge
    std::vector<Place> _places;
    std::string _nodeText;
    std::vector<uint32_t> _nodeIdAt;  // where each slot's id starts in _nodeText (one extra at the end)
    std::string _edgeText;
    std::vector<uint32_t> _edgeIdAt;
    uint64_t _structureVersion = UINT64_MAX;
    uint64_t _transformChanges = UINT64_MAX;
    uint32_t _positionStamp = 0;
    bool _usable = false;
};

}  // namespace Olvan::Map
