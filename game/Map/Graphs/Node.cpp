/*
 * Answers a node's position and edge lookups, reading the world position live from the scene
 * object and using the stored one when there is none. Position changes go to the owning graph,
 * whose compact copy otherwise keeps old coordinates.
 */
#include "game/Map/Graphs/Node.h"

#include "engine/Core/Transform.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Graph.h"

namespace Olvan::Map {

Node::Node(Engine::GameObject* gameObject)
    : _gameObject(gameObject),
      _id(gameObject ? std::to_string(gameObject->GetInstanceID()) : std::string()) {}

Node::Node(std::string id, const Engine::Vector3& position) : _id(std::move(id)), _position(position) {}

Node::~Node() {
    // The transform holds this node as a raw pointer, so a pending notice must not outlive it.
    if (Engine::GameObject* go = _gameObject.Get())
        go->transform()->CancelChangeNotice(this);
}

void Node::OnWaypointChanged(void* node) {
    auto* self = static_cast<Node*>(node);
    if (self->_graph)
        self->_graph->NoteWaypointMoved(self);
}

Engine::Vector3 Node::GetPosition() const {
    if (Engine::GameObject* go = _gameObject.Get())
        return go->transform()->position();
    return _position;
}

void Node::SetFixedPosition(const Engine::Vector3& position) {
    _position = position;
    if (_graph)
        _graph->NoteWaypointMoved(this);  // its copy of the position is stale now
}

// With parallel edges the first in list order wins, as in GraphIndex::EdgeTo, so both searches
// report the same edge.
Edge* Node::GetEdgeToNode(const Node* node) const {
    for (Edge* e : edgeList)
        if (e->endNode == node)
            return e;
    return nullptr;
}

Edge* Node::GetEdgeToNode(std::string_view id) const {
    for (Edge* e : edgeList)
        if (e->endNode && e->endNode->_id == id)
            return e;
    return nullptr;
}

Edge* Node::GetEdge(std::string_view id) const {
    for (Edge* e : edgeList)
        if (e->Id == id)
            return e;
    return nullptr;
}

// Not during EvaluatePath: it dereferences g of any node stamped with its epoch, and the stamp
// stays here.
void Node::Clear() {
    f.reset();
    g.reset();
    h.reset();
    cameFrom = nullptr;
}

void Node::EnableDebug() const {
    Engine::GameObject* go = _gameObject.Get();
    if (!go || go->children().empty())
        return;
    go->children().front()->SetActive(true);
}

}  // namespace Olvan::Map
