#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "game/Map/Graphs/Link.h"

namespace Olvan::Map {

class DebugNode;
class WPManager;

// Sits on the parent of the waypoints and turns the designers' node links into the road list
// the waypoint manager builds its graph from, and back.
class DebugLinks : public Engine::Component {
  public:
    Engine::Ref<WPManager> wpManager;
    std::vector<Link> links;  // the working list

    bool debugToggle() const { return _debugToggle; }

    // Hands the working list to the waypoint manager / takes the manager's list back.
    void SaveLinks();
    void RestoreSavedLinks();
    // Every waypoint's links become exactly the working list's roads that touch it.
    void UpdateChildrenNodeLinks();
    std::vector<Link> GetAllConnectedLinks(const Engine::GameObject* node) const;
    // Rebuilds the working list from the waypoints' links: one two-way road per linked pair,
    // from the waypoint met first, a spawn road when both ends are on the spawn road.
    void UpdateLinksFromChildren();
    // Drops one-sided links (and links to waypoints that were deleted, which are reported with
    // the name of the waypoint that still refers to them), then rebuilds the working list.
    void RemoveBrokenLinksFromChildren();
    // Links each waypoint without links to its neighbours within its radius.
    void InitEmptyLinks();
    // Shows or hides every direct child waypoint's marker.
    void ToggleDebug();

    static bool IsSameLink(const DebugNode* a, const DebugNode* b, const Link& link);
    // Guide lines for the working list: green one-way, blue two-way; roads with a missing end
    // are skipped.
    void DrawLines() const;

  private:
    std::vector<DebugNode*> Nodes() const;

    bool _debugToggle = false;
};

}  // namespace Olvan::Map
