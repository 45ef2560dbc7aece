#include "game/Map/Graphs/GraphIndex.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Node.h"

namespace Olvan::Map {

void GraphIndex::Refresh(const std::vector<Node*>& nodes, uint64_t structureVersion) {
    if (structureVersion != _structureVersion) {
        _structureVersion = structureVersion;
        _nodes = nodes;
        _first.assign(1, 0);
        _targets.clear();
        _nodeText.clear();
        _nodeIdAt.assign(1, 0);
        _edgeText.clear();
        _edgeIdAt.assign(1, 0);
        _usable = nodes.size() < kNone - 2;  // two more slots go to the route ends
        for (uint32_t slot = 0; slot < size(); ++slot)
            _nodes[slot]->_slot = slot;
        for (Node* n : _nodes) {
            for (Edge* e : n->edgeList) {
                const uint32_t target = SlotOf(e->endNode);
                if (target == kNone)
                    _usable = false;
                _targets.push_back(target);
                _edgeText += e->Id;
                _edgeIdAt.push_back(static_cast<uint32_t>(_edgeText.size()));
            }
            _first.push_back(static_cast<uint32_t>(_targets.size()));
            _nodeText += n->Id();
            _nodeIdAt.push_back(static_cast<uint32_t>(_nodeText.size()));
        }
        // Offsets are 32-bit: a network that big would be far beyond any city.
        if (_targets.size() >= kNone || _edgeText.size() >= kNone || _nodeText.size() >= kNone)
            _usable = false;
        _places.assign(_nodes.size(), Place{});
        _positionStamp = 0;
        _transformChanges = UINT64_MAX;
    }
    const uint64_t changes = Engine::Transform::ChangeCount();
    if (changes != _transformChanges) {
        _transformChanges = changes;
        if (++_positionStamp == 0) {  // after four billion moves: forget every stamp
            for (Place& place : _places)
                place.stamp = 0;
            _positionStamp = 1;
        }
    }
}

uint32_t GraphIndex::SlotOf(const Node* node) const {
    if (!node || node->_slot >= _nodes.size() || _nodes[node->_slot] != node)
        return kNone;
    return node->_slot;
}

bool GraphIndex::Holds(const Edge& edge) const {
    return SlotOf(edge.startNode) != kNone && SlotOf(edge.endNode) != kNone;
}

uint32_t GraphIndex::EdgeTo(uint32_t slot, uint32_t target) const {
    for (uint32_t k = _first[slot]; k < _first[slot + 1]; ++k)
        if (_targets[k] == target)
            return k;
    return kNone;
}

void GraphIndex::Load(uint32_t slot) {
    _places[slot].position = _nodes[slot]->GetPosition();
    _places[slot].stamp = _positionStamp;
}

}  // namespace Olvan::Map
