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
        _edges.clear();
        _usable = nodes.size() < kNone - 2;  // two more slots go to the route ends
        for (uint32_t slot = 0; slot < size(); ++slot)
            _nodes[slot]->_slot = slot;
        ++_build;
        for (uint32_t slot = 0; slot < size(); ++slot) {
            for (Edge* e : _nodes[slot]->edgeList) {
                const uint32_t target = SlotOf(e->endNode);
                if (target == kNone)
                    _usable = false;
                _targets.push_back(target);
                _edges.push_back(e);
                e->_index = this;
                e->_indexBuild = _build;
                e->_slotFrom = slot;
                e->_slotTo = target;
            }
            _first.push_back(static_cast<uint32_t>(_targets.size()));
        }
        for (Edge* e : _edges)
            e->_twoWay = e->_slotTo != kNone && EdgeTo(e->_slotTo, e->_slotFrom) != kNone;
        // Offsets are 32-bit: a network that big would be far beyond any city.
        if (_targets.size() >= kNone)
            _usable = false;
        _positions.resize(_nodes.size());
        _moved.clear();
        _moved.reserve(_nodes.size());  // a notice never has to grow it
        _queued.assign(_nodes.size(), 0);
        _polled.clear();
        _ancestors.clear();
        for (uint32_t slot = 0; slot < size(); ++slot) {
            Load(slot);
            Watch(slot);
            LearnAncestors(slot);
        }
        return;
    }
    if (AncestorsChanged()) {
        // Everything under them may stand elsewhere now: read it all again.
        _ancestors.clear();
        for (uint32_t slot = 0; slot < size(); ++slot) {
            Load(slot);
            LearnAncestors(slot);
        }
    }
    for (const uint32_t slot : _moved) {
        _queued[slot] = 0;
        Load(slot);
        Watch(slot);  // a notice comes once: listen again
        LearnAncestors(slot);
    }
    _moved.clear();
    for (Polled& p : _polled) {
        const Engine::GameObject* go = _nodes[p.slot]->gameObject();
        const uint32_t changes = go ? go->transform()->localChanges() : 0;
        if (bool(go) == p.alive && changes == p.changes)
            continue;
        p.alive = go != nullptr;
        p.changes = changes;
        Load(p.slot);
        LearnAncestors(p.slot);
    }
}

uint32_t GraphIndex::SlotOf(const Node* node) const {
    if (!node || node->_slot >= _nodes.size() || _nodes[node->_slot] != node)
        return kNone;
    return node->_slot;
}

bool GraphIndex::Find(const Edge& edge, Road& road) const {
    if (edge._index != this || edge._indexBuild != _build || edge._slotTo == kNone)
        return false;
    road = {edge._slotFrom, edge._slotTo, edge._twoWay};
    return true;
}

void GraphIndex::NoteMoved(const Node* node) {
    const uint32_t slot = SlotOf(node);
    if (slot == kNone || _queued[slot])
        return;
    _queued[slot] = 1;
    _moved.push_back(slot);
}

void GraphIndex::Load(uint32_t slot) {
    _positions[slot] = _nodes[slot]->GetPosition();
}

void GraphIndex::Watch(uint32_t slot) {
    Node* node = _nodes[slot];
    Engine::GameObject* go = node->gameObject();
    if (!go)
        return;  // a fixed position says so itself; a waypoint that went away stays where it went
    if (go->transform()->WatchNextChange(&Node::OnWaypointChanged, node))
        return;
    // Somebody else listens to this transform (or the node's object is a waypoint twice):
    // compare its change count instead, unless that is done already.
    for (const Polled& p : _polled)
        if (p.slot == slot)
            return;
    _polled.push_back({slot, go->transform()->localChanges(), true});
}

void GraphIndex::LearnAncestors(uint32_t slot) {
    const Engine::GameObject* go = _nodes[slot]->gameObject();
    for (Engine::GameObject* up = go ? go->parentObject() : nullptr; up; up = up->parentObject()) {
        const bool known = std::any_of(_ancestors.begin(), _ancestors.end(),
                                       [up](const Ancestor& a) { return a.object.Get() == up; });
        if (known)
            return;  // and so is everything above it
        _ancestors.push_back({up, up->transform()->localChanges()});
    }
}

bool GraphIndex::AncestorsChanged() const {
    for (const Ancestor& a : _ancestors) {
        const Engine::GameObject* go = a.object.Get();
        if (!go || go->transform()->localChanges() != a.changes)
            return true;
    }
    return false;
}

}  // namespace Olvan::Map
