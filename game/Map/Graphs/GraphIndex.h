#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"

namespace Olvan::Map {

class Edge;
class Node;

// A compact copy of the road graph for route search: nodes by slot, each node's outgoing
// edges as a run of target slots in edge-list order (with the edge each stands for), and the
// nodes' world positions side by side. Reading positions through the scene hierarchy and
// chasing node and edge objects around memory is what a search on a large network would
// otherwise spend its time on.
//
// The positions follow the waypoints themselves, not the rest of the world: each waypoint's
// transform tells its node when it changes or goes away, and the node marks its slot (the
// next refresh reads that one again). The few objects above the waypoints are compared by
// their own change counts at each refresh, as is a waypoint whose transform somebody else
// already listens to; one of those changing reads every position again. Vehicles driving
// about cost a refresh nothing. The structure is rebuilt when the graph's structure version
// moves on.
class GraphIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    GraphIndex() = default;
    GraphIndex(const GraphIndex&) = delete;
    GraphIndex& operator=(const GraphIndex&) = delete;

    // Brings the copy up to date; cheap when nothing changed.
    void Refresh(const std::vector<Node*>& nodes, uint64_t structureVersion);
    // False when the graph holds an edge to a node it does not list; searches must then walk
    // the nodes themselves.
    bool usable() const { return _usable; }

    uint32_t size() const { return static_cast<uint32_t>(_nodes.size()); }
    Node* node(uint32_t slot) const { return _nodes[slot]; }
    // The node's slot, or kNone when it is not a node of the indexed graph.
    uint32_t SlotOf(const Node* node) const;
    // A road of the indexed graph: the slots of its ends, and whether the way back is a road
    // too (the first edge of the end's list that leads back).
    struct Road {
        uint32_t from;
        uint32_t to;
        bool twoWay;
    };
    // The edge as a road of the indexed graph; false when the copy does not hold it (an edge
    // of no node's list here, or of another graph).
    bool Find(const Edge& edge, Road& road) const;
    bool Holds(const Edge& edge) const {
        Road road;
        return Find(edge, road);
    }

    // The runs of targets: node `slot`'s edges are [First(slot), First(slot + 1)).
    uint32_t First(uint32_t slot) const { return _first[slot]; }
    uint32_t Target(uint32_t k) const { return _targets[k]; }
    std::span<const uint32_t> Targets(uint32_t slot) const {
        return {_targets.data() + _first[slot], _targets.data() + _first[slot + 1]};
    }
    // The first edge of the node's list that ends at `target`: its place among the runs of
    // targets, or kNone.
    uint32_t EdgeTo(uint32_t slot, uint32_t target) const {
        for (uint32_t k = _first[slot]; k < _first[slot + 1]; ++k)
            if (_targets[k] == target)
                return k;
        return kNone;
    }
    // The edge at a place among the runs of targets.
    Edge* EdgeAt(uint32_t k) const { return _edges[k]; }

    // Valid after Refresh until the next change of a waypoint.
    const Engine::Vector3& Position(uint32_t slot) const { return _positions[slot]; }
    const Engine::Vector3* Positions() const { return _positions.data(); }

    // The waypoint of `node` moved or went away (its transform's notice, or a fixed
    // position set): its position is read again at the next refresh.
    void NoteMoved(const Node* node);

  private:
    void Load(uint32_t slot);
    // Listens to the slot's waypoint, or compares its change count when somebody else listens.
    void Watch(uint32_t slot);
    // Adds the objects above the slot's waypoint that are not compared yet.
    void LearnAncestors(uint32_t slot);
    bool AncestorsChanged() const;

    struct Polled {
        uint32_t slot;
        uint32_t changes;
        bool alive;
    };
    struct Ancestor {
        Engine::Ref<Engine::GameObject> object;
        uint32_t changes;
    };

    std::vector<Node*> _nodes;
    std::vector<uint32_t> _first;    // per slot, where its run starts in _targets (one extra at the end)
    std::vector<uint32_t> _targets;  // end node slot of each edge
    std::vector<Edge*> _edges;       // the edge itself, side by side with _targets
    std::vector<Engine::Vector3> _positions;
    std::vector<uint32_t> _moved;  // slots to read again, each at most once
    std::vector<uint8_t> _queued;  // per slot: already in _moved
    std::vector<Polled> _polled;   // waypoints somebody else listens to
    std::vector<Ancestor> _ancestors;
    uint64_t _structureVersion = UINT64_MAX;
    uint64_t _build = 0;  // counts the rebuilds, for the edges' notes of their ends
    bool _usable = false;
};

}  // namespace Olvan::Map
