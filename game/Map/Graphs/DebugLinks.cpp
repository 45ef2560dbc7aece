/*
 * Keeps a working list of roads in step with the links that the child waypoints hold, in both
 * directions. UpdateLinksFromChildren collapses the waypoints' links into one road per pair, and
 * UpdateChildrenNodeLinks writes the roads back into the waypoints. The repair and fill-in steps
 * change the waypoints first and then rebuild the list from them. The manager's list is a separate
 * copy, so edits here reach it only through SaveLinks.
 */
#include "game/Map/Graphs/DebugLinks.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "game/Core/Utils/DebugUtils.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Map {

using Core::Utils::DebugUtils;

std::vector<DebugNode*> DebugLinks::Nodes() const {
    return GetComponentsInChildren<DebugNode>();
}

void DebugLinks::SaveLinks() {
    if (WPManager* manager = wpManager.Get())
        manager->links = links;
}

void DebugLinks::RestoreSavedLinks() {
    if (WPManager* manager = wpManager.Get())
        links = manager->links;
}

void DebugLinks::UpdateChildrenNodeLinks() {
    for (DebugNode* node : Nodes()) {
        // Adding alone never takes a link away, so without this reset a link whose road has left
        // the working list would survive.
        node->ResetLinks();
        node->AddMultipleLinks(GetAllConnectedLinks(node->gameObject()));
    }
}

std::vector<Link> DebugLinks::GetAllConnectedLinks(const Engine::GameObject* node) const {
    std::vector<Link> connected;
    if (!node)
        return connected;
    for (const Link& link : links)
        if (link.node1 == node || link.node2 == node)
            connected.push_back(link);
    return connected;
}

bool DebugLinks::IsSameLink(const DebugNode* a, const DebugNode* b, const Link& link) {
    if (!a || !b)
        return false;
    const Engine::GameObject* ga = a->gameObject();
    const Engine::GameObject* gb = b->gameObject();
    return (link.node1 == ga && link.node2 == gb) || (link.node1 == gb && link.node2 == ga);
}

void DebugLinks::UpdateLinksFromChildren() {
    links.clear();
    for (DebugNode* a : Nodes()) {
        for (const auto& ref : a->nodes) {
            DebugNode* b = ref.Get();
            if (!b)
                continue;
            // A road matches its pair in either order: once A's entry for B has made A-B, B's
            // entry for A finds it and adds nothing. A link held by one side only still becomes a
            // two-way road.
            const bool known = std::any_of(links.begin(), links.end(),
                                           [&](const Link& link) { return IsSameLink(a, b, link); });
            if (known)
                continue;
            links.push_back(
                Link{a->gameObject(), b->gameObject(), Link::Direction::BI, a->isSpawn && b->isSpawn});
        }
    }
}

void DebugLinks::RemoveBrokenLinksFromChildren() {
    for (DebugNode* a : Nodes()) {
        // Walking from the back keeps the index right while erasing: removing entry 1 of 3 moves
        // only entry 2, which was already checked.
        for (size_t i = a->nodes.size(); i-- > 0;) {
            DebugNode* b = a->nodes[i].Get();
            if (!b)
                Engine::Log::Error("Broken link in node: " + a->gameObject()->name);
            // A deleted waypoint cannot link back either, so its entry goes too.
            if (!b || !b->HasLink(a))
                a->nodes.erase(a->nodes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    UpdateLinksFromChildren();
}

void DebugLinks::InitEmptyLinks() {
    bool handled = false;
    for (DebugNode* node : Nodes()) {
        if (!node->nodes.empty())
            continue;
        node->AddNearestLinks();
        // Forced, because the node need not be selected, and without the parent update, since one
        // rebuild after the loop covers the whole pass. The neighbours get their links back here,
        // so a neighbour that was empty too is no longer so when the loop reaches it, and it is
        // skipped.
        node->UpdateLinks(true, false);
        handled = true;
    }
    if (handled)
        UpdateLinksFromChildren();
}

void DebugLinks::ToggleDebug() {
    _debugToggle = !_debugToggle;
    for (const auto& child : gameObject()->children())
        if (DebugNode* node = child->GetComponent<DebugNode>())
            node->SetDebug(_debugToggle);
}

void DebugLinks::DrawLines() const {
    for (const Link& link : links) {
        const Engine::GameObject* a = link.node1.Get();
        const Engine::GameObject* b = link.node2.Get();
        if (!a || !b)
            continue;
        const Engine::Color color =
            link.dir == Link::Direction::UNI ? Engine::Color{0, 1, 0, 1} : Engine::Color{0, 0, 1, 1};
        DebugUtils::DrawLine(a->transform()->position(), b->transform()->position(), color);
    }
}

}  // namespace Olvan::Map
