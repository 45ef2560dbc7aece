/*
 * Edits the links between waypoints under one parent and shows them through marker colours and
 * guide lines. AddLink changes only the list of the node it is called on; UpdateLinks is the step
 * that makes links mutual and has the parent's road list rebuilt. Colour changes pass through
 * SetState, which stores the state and repaints the marker. One selection query shared by all
 * nodes decides which node counts as selected first, and that gates unforced updates and linking
 * by selection.
 */
#include "game/Map/Graphs/DebugNode.h"

#include <algorithm>
#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "game/Core/Utils/DebugUtils.h"
#include "game/Map/Graphs/DebugLinks.h"

// At game time the node only marks a waypoint; everything below serves the designers' tools.

namespace Olvan::Map {

using Core::Utils::DebugUtils;

namespace {

DebugNode::SelectionQuery& Selection() {
    // Created empty on first use, so until SetSelectionQuery installs a query GetFirstSelected
    // answers null.
    static DebugNode::SelectionQuery query;
    return query;
}

// Every active waypoint under `root`, in hierarchy order; none without a root.
std::vector<DebugNode*> NodesUnder(const Engine::Transform* root) {
    if (!root)
        return {};
    return root->gameObject()->GetComponentsInChildren<DebugNode>();
}

}  // namespace

void DebugNode::AddLink(DebugNode* node) {
    if (!node || node == this || HasLink(node))
        return;
    nodes.emplace_back(node);
    DrawLinks();
}

void DebugNode::RemoveLink(DebugNode* node) {
    // Erasing one match is enough for entries made through AddLink, which refuses duplicates.
    auto it =
        std::find_if(nodes.begin(), nodes.end(), [&](const Engine::Ref<DebugNode>& n) { return n == node; });
    if (it != nodes.end())
        nodes.erase(it);
}

bool DebugNode::HasLink(const DebugNode* node) const {
    // A gone node reads as null, and null is never linked.
    if (!node)
        return false;
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const Engine::Ref<DebugNode>& n) { return n.Get() == node; });
}

void DebugNode::ResetLinks() {
    nodes.clear();
}

void DebugNode::AddMultipleLinks(const std::vector<Link>& links) {
    for (const Link& link : links) {
        // Picks the far end: for a road A-B, node A gets B and node B gets A. A road that does not
        // touch this node would link it to node1, so callers pass only roads that touch it.
        Engine::GameObject* other = link.node1 == gameObject() ? link.node2.Get() : link.node1.Get();
        if (other)
            AddLink(other->GetComponent<DebugNode>());
    }
}

void DebugNode::AddNearestLinks() {
    const Engine::Vector3 here = transform()->position();
    const float radius = static_cast<float>(autoSelectionRadius);
    for (DebugNode* node : NodesUnder(transform()->parent())) {
        if (node == this || HasLink(node))
            continue;
        // With the default radius of 100, a node 99 away is linked and one exactly 100 away is
        // not. The link stays one-sided until UpdateLinks runs.
        if (Engine::Vector3::Distance(here, node->transform()->position()) < radius)
            AddLink(node);
    }
}

void DebugNode::UpdateLinks(bool force, bool updateParent) {
    if (!IsFirstSelected() && !force)
        return;
    // Ends edit mode, so further selected nodes are no longer linked to this one while they are
    // drawn.
    editMode = false;
    // A copy: a node linking back may be this very list's owner in odd data.
    const std::vector<Engine::Ref<DebugNode>> linked = nodes;
    for (const auto& node : linked)
        if (DebugNode* other = node.Get())
            other->AddLink(this);
    if (!updateParent)
        return;
    // Runs after the links back were added, so what remains are nodes that list this one without
    // being listed here. If A lists B while C lists A, B gains A above and C loses A here.
    for (DebugNode* other : NodesUnder(transform()->parent()))
        if (other != this && other->HasLink(this) && !HasLink(other))
            other->RemoveLink(this);
    // Comes last so that the rebuild reads the links after both corrections.
    if (DebugLinks* links = GetDebugLinks())
        links->UpdateLinksFromChildren();
}

void DebugNode::HighlightLinks() {
    SetState(DebugNodeState::Selected);
    for (const auto& node : nodes)
        if (DebugNode* other = node.Get())
            other->SetState(DebugNodeState::Linked);
}

// Reaches only the nodes linked at this moment, so a highlight must be reset before links are
// removed, or a former neighbour keeps its linked colour.
void DebugNode::ResetHighlight() {
    SetState(DebugNodeState::Normal);
    for (const auto& node : nodes)
        if (DebugNode* other = node.Get())
            other->SetState(DebugNodeState::Normal);
}

void DebugNode::ToggleSelectionRadius() {
    _showSelectionRadius = !_showSelectionRadius;
    UpdateSelectionRadius();
}

void DebugNode::UpdateSelectionRadius() const {
    if (_showSelectionRadius)
        DebugUtils::DrawCircle(transform()->position(), static_cast<float>(autoSelectionRadius),
                               Engine::Color{1, 0, 1, 1}, 20);
}

void DebugNode::SetDebug(bool debugState) {
    ResetHighlight();
    if (Engine::Image* marker = image.Get())
        marker->gameObject()->SetActive(debugState);
}

void DebugNode::SetState(DebugNodeState state) {
    _state = state;
    UpdateColor();
}

Engine::Color DebugNode::ColorOf(DebugNodeState state) {
    switch (state) {
        case DebugNodeState::Normal:
            // Alpha 0 keeps a normal marker transparent even while its object is active.
            return {1, 1, 1, 0};
        case DebugNodeState::Selected:
            return {0, 1, 0, 1};
        case DebugNodeState::Linked:
            return {0, 0, 1, 1};
    }
    // Reached only by a value outside the three named states, such as a cast integer.
    return {1, 1, 1, 1};
}

void DebugNode::UpdateColor() {
    if (Engine::Image* marker = image.Get())
        marker->color = ColorOf(_state);
}

void DebugNode::DrawLinks() const {
    const Engine::Vector3 here = transform()->position();
    for (const auto& node : nodes)
        if (const DebugNode* other = node.Get())
            DebugUtils::DrawLine(here, other->transform()->position(), Engine::Color{1, 0, 0, 1});
}

void DebugNode::DrawGizmos() const {
    DrawLinks();
    UpdateSelectionRadius();
}

DebugLinks* DebugNode::GetDebugLinks() const {
    const Engine::Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<DebugLinks>() : nullptr;
}

void DebugNode::SetSelectionQuery(SelectionQuery query) {
    Selection() = std::move(query);
}

DebugNode* DebugNode::GetFirstSelected() {
    const SelectionQuery& query = Selection();
    if (!query)
        return nullptr;
    Engine::GameObject* first = query();
    return first ? first->GetComponent<DebugNode>() : nullptr;
}

bool DebugNode::IsFirstSelected() const {
    // Without a selection the query answers null, which never equals this, so unforced updates do
    // nothing then.
    return GetFirstSelected() == this;
}

void DebugNode::OnValidate() {
    if (Engine::Text* label = text.Get())
        label->SetText(gameObject()->name);
    SetState(DebugNodeState::Normal);
}

void DebugNode::OnDrawGizmosSelected() {
    if (IsFirstSelected()) {
        DrawLinks();
        UpdateSelectionRadius();
        return;
    }
    DebugNode* first = GetFirstSelected();
    // Drawing repeats while the node is selected, but AddLink ignores a link that exists already,
    // so the list does not grow. Only the first node's list changes here.
    if (first && first->editMode)
        first->AddLink(this);
}

}  // namespace Olvan::Map
