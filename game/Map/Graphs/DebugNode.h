#pragma once

#include <functional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/Map/Graphs/DebugNodeState.h"
#include "game/Map/Graphs/Link.h"

namespace Olvan::Map {

class DebugLinks;

// Marks a scene object as a waypoint of the road network. The waypoint manager collects these
// when it builds the graph; the linking and highlighting tools for designers sit on it too.
class DebugNode : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> text;    // shows the waypoint's name
    Engine::Ref<Engine::Image> image;  // the marker; its colour shows the state
    bool editMode = false;
    int autoSelectionRadius = 100;
    bool isSpawn = false;
    std::vector<Engine::Ref<DebugNode>> nodes;

    bool IsSpawn() const { return isSpawn; }
    DebugNodeState state() const { return _state; }
    bool showSelectionRadius() const { return _showSelectionRadius; }

    // Linking. Links are kept once each; a waypoint is never linked to itself (a road needs
    // two ends), and a node that is gone is never linked.
    void AddLink(DebugNode* node);
    void RemoveLink(DebugNode* node);
    bool HasLink(const DebugNode* node) const;
    void ResetLinks();
    std::vector<Engine::Ref<DebugNode>>& GetLinks() { return nodes; }
    // Links this node to the other end of each of `links` (normally the links touching it).
    void AddMultipleLinks(const std::vector<Link>& links);
    // Links every active waypoint under this node's parent strictly nearer than the radius.
    void AddNearestLinks();
    // Makes this node's links mutual, drops links that other nodes hold to it one-sidedly and
    // rebuilds the parent's link list. Only the first selected node acts unless forced.
    void UpdateLinks(bool force = false, bool updateParent = true);

    // Marker colours and guides.
    void HighlightLinks();
    void ResetHighlight();
    void ToggleSelectionRadius();
    void UpdateSelectionRadius() const;
    void SetDebug(bool debugState);
    void SetState(DebugNodeState state);
    void UpdateColor();
    void DrawLinks() const;
    void DrawGizmos() const;
    static Engine::Color ColorOf(DebugNodeState state);

    DebugLinks* GetDebugLinks() const;

    // The designer's selection lives in the tool that shows the map; it tells the nodes which
    // object was selected first. Without a tool there is no selection.
    using SelectionQuery = std::function<Engine::GameObject*()>;
    static void SetSelectionQuery(SelectionQuery query);
    static DebugNode* GetFirstSelected();
    bool IsFirstSelected() const;

    // A value of this node was edited by the designer.
    void OnValidate();
    // The designer's view draws this node while it is selected: the first selected node shows
    // its guides; any other selected node is linked to the first one while that is in edit mode.
    void OnDrawGizmosSelected();

  private:
    DebugNodeState _state = DebugNodeState::Normal;
    bool _showSelectionRadius = true;
};

}  // namespace Olvan::Map
