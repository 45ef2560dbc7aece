#include "game/Map/Graphs/Graph.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/Random/Random.h"

namespace Olvan::Map {

namespace {
// The decimal text of an instance id without building a string.
struct IdText {
    explicit IdText(int32_t id) {
        size = static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, id).ptr - buf);
    }
    std::string_view view() const { return {buf, size}; }
    char buf[16];
    size_t size;
};
}  // namespace

Node* Graph::AddNode(Engine::GameObject* gameObject) {
    if (!gameObject)
        return nullptr;
    Node* node = &_ownedNodes.emplace_back(gameObject);
    node->_graph = this;
    _nodes.push_back(node);
    _nodeIndex.try_emplace(node->Id(), node);  // keeps the first node with this id
    ++_structureVersion;
    return node;
}

void Graph::AddEdge(Engine::GameObject* fromNode, Engine::GameObject* toNode, bool isSpawn) {
    if (!fromNode || !toNode)
        return;
    Node* from = FindNode(IdText(fromNode->GetInstanceID()).view());
    Node* to = FindNode(IdText(toNode->GetInstanceID()).view());
    if (!from || !to)
        return;
    Edge* edge = &_ownedEdges.emplace_back(from, to);
    if (isSpawn)
        _spawnEdge = edge;
    _edges.push_back(edge);
    from->edgeList.push_back(edge);
    IndexEdge(edge);  // keeps the first edge with this id
    ++_structureVersion;
}

Node* Graph::FindNode(std::string_view id) const {
    auto it = _nodeIndex.find(id);
    return it == _nodeIndex.end() ? nullptr : it->second;
}

uint64_t Graph::HashId(std::string_view id) {
    // Eight bytes at a time, each mixed in with a multiply: ids are 36 characters of random
    // digits, and any text gives a usable spread.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ id.size();
    const char* p = id.data();
    size_t n = id.size();
    auto mix = [&h](uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        mix(w);
    }
    h ^= h >> 29;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 32);
}

void Graph::IndexEdge(Edge* edge) {
    if ((_indexedEdges + 1) * 2 > _edgeTable.size()) {
        std::vector<EdgeEntry> old = std::move(_edgeTable);
        _edgeTable.assign(std::max<size_t>(16, old.size() * 2), EdgeEntry{});
        _indexedEdges = 0;
        for (const EdgeEntry& e : old)
            if (e.edge)
                IndexEdge(e.edge);
    }
    const uint64_t hash = HashId(edge->Id);
    const size_t mask = _edgeTable.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        EdgeEntry& entry = _edgeTable[i];
        if (!entry.edge) {
            entry = {hash, edge};
            ++_indexedEdges;
            return;
        }
        if (entry.hash == hash && entry.edge->Id == edge->Id)
            return;  // an earlier edge has this id
    }
}

Edge* Graph::FindEdge(std::string_view id) const {
    if (_edgeTable.empty())
        return nullptr;
    return Probe(id, HashId(id));
}

void Graph::FindEdges(std::string_view a, std::string_view b, Edge*& edgeA, Edge*& edgeB) const {
    edgeA = edgeB = nullptr;
    if (_edgeTable.empty())
        return;
    const uint64_t hashA = HashId(a);
    const uint64_t hashB = HashId(b);
    const size_t mask = _edgeTable.size() - 1;
    const EdgeEntry& first = _edgeTable[hashA & mask];
    const EdgeEntry& second = _edgeTable[hashB & mask];
    __builtin_prefetch(&first);
    __builtin_prefetch(&second);
    // Most look-ups end at their first entry: ask for both edges and their ids ahead too.
    if (const Edge* e = first.edge)
        __builtin_prefetch(e);
    if (const Edge* e = second.edge)
        __builtin_prefetch(e);
    if (const Edge* e = first.edge)
        __builtin_prefetch(e->Id.data());
    if (const Edge* e = second.edge)
        __builtin_prefetch(e->Id.data());
    edgeA = Probe(a, hashA);
    edgeB = Probe(b, hashB);
}

Edge* Graph::Probe(std::string_view id, uint64_t hash) const {
    const size_t mask = _edgeTable.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const EdgeEntry& entry = _edgeTable[i];
        if (!entry.edge)
            return nullptr;
        if (entry.hash == hash && entry.edge->Id == id)
            return entry.edge;
    }
}

Edge* Graph::TakeTempEdge(Node* from, Node* to) {
    if (_tempEdgesInUse == _tempEdgePool.size())
        _tempEdgePool.emplace_back(from, to);
    Edge* edge = &_tempEdgePool[_tempEdgesInUse++];
    edge->startNode = from;
    edge->endNode = to;
    return edge;
}

void Graph::InsertTempNode(Node* node, Edge* targetEdge, bool isStartNode) {
    if (!node || !targetEdge)
        return;
    node->tempSnappedEdgeId = targetEdge->Id;
    _tempNodes.push_back(node);
    Edge* reverse = targetEdge->endNode->GetEdgeToNode(targetEdge->startNode);
    if (isStartNode) {
        node->edgeList.push_back(TakeTempEdge(node, targetEdge->endNode));
        if (reverse)
            node->edgeList.push_back(TakeTempEdge(node, targetEdge->startNode));
        return;
    }
    targetEdge->startNode->edgeList.push_back(TakeTempEdge(targetEdge->startNode, node));
    _splicedRealNodes.push_back(targetEdge->startNode);
    if (reverse) {
        targetEdge->endNode->edgeList.push_back(TakeTempEdge(targetEdge->endNode, node));
        _splicedRealNodes.push_back(targetEdge->endNode);
    }
}

void Graph::RemoveAndClearTempNodes() {
    // Only nodes of this graph count: a route end is never one of them, so its own edges are
    // simply dropped by whoever made it.
    size_t spliced = 0;
    size_t dropped = 0;
    for (Node* n : _splicedRealNodes) {
        if (n->_graph != this || n->isTemp())
            continue;
        ++spliced;
        dropped +=
            std::erase_if(n->edgeList, [](const Edge* e) { return e->endNode && e->endNode->isTemp(); });
    }
    if (dropped != spliced)
        ++_structureVersion;  // real roads went too: a waypoint was spliced in as a route end
    for (Node* n : _searched)
        if (!n->isTemp())
            n->Clear();
    // A waypoint that was itself spliced in as a route end leaves the graph, as the restore
    // always did; in the game only fresh route ends are spliced, so this finds nothing.
    for (Node* t : _tempNodes) {
        if (t->_graph != this)
            continue;
        auto it =
            std::find_if(_nodes.begin(), _nodes.end(), [t](const Node* n) { return n->Id() == t->Id(); });
        if (it == _nodes.end())
            continue;
        Node* removed = *it;
        _nodes.erase(it);
        ++_structureVersion;
        auto idx = _nodeIndex.find(removed->Id());
        if (idx != _nodeIndex.end() && idx->second == removed) {
            _nodeIndex.erase(idx);
            auto next = std::find_if(_nodes.begin(), _nodes.end(),
                                     [removed](const Node* n) { return n->Id() == removed->Id(); });
            if (next != _nodes.end())
                _nodeIndex.emplace((*next)->Id(), *next);
        }
    }
    _splicedRealNodes.clear();
    _searched.clear();
    _tempNodes.clear();
    _tempEdgesInUse = 0;
}

Edge* Graph::GetRandomEdge() const {
    if (_edges.empty())
        return nullptr;
    const float draw = Engine::Random::Range(0.0f, static_cast<float>(_edges.size()));
    size_t index = static_cast<size_t>(draw);
    if (index >= _edges.size())
        index = _edges.size() - 1;
    return _edges[index];
}

}  // namespace Olvan::Map
