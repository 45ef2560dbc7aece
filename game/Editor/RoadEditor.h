#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Vector3.h"
#include "game/Map/Graphs/DebugLinks.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Editor {

// The road editor without its window: it opens the road network content into a scene of
// waypoints with their authoring components, runs the designers' commands on it with undo,
// answers route previews and reachability, and writes the content back.
//
// The file holds the waypoint manager's list (what the game builds its graph from). The
// authoring tools work on the working list of DebugLinks; "save links" hands it over.
class RoadEditor {
  public:
    explicit RoadEditor(Engine::Scene& scene);
    ~RoadEditor();
    RoadEditor(const RoadEditor&) = delete;
    RoadEditor& operator=(const RoadEditor&) = delete;

    // Opens a content file. On any problem nothing changes: what was open stays open, and
    // problems() names each one as "file: field: problem".
    bool Load(const std::filesystem::path& path);
    bool LoadText(std::string_view text, std::string_view file = "RoadNetwork.json");
    // Writes the open network to the file it came from, through a temporary file and a rename,
    // so a failed save never leaves half a file. Refuses when nothing is open or when the
    // result would not load in the game (problems() says why).
    bool Save();
    bool SaveTo(const std::filesystem::path& path);
    // The text Save writes.
    std::string SaveText() const;

    bool loaded() const { return _loaded; }
    bool dirty() const { return _dirty; }
    const std::filesystem::path& path() const { return _path; }
    const std::vector<std::string>& problems() const { return _problems; }
    const std::vector<std::string>& warnings() const { return _warnings; }

    // The scene being edited.
    Map::WPManager* manager() const { return _manager.Get(); }
    Map::DebugLinks* debugLinks() const { return _links.Get(); }
    std::vector<Map::DebugNode*> Nodes() const;
    Map::DebugNode* FindNode(std::string_view name) const;
    bool ActiveInGame(const Map::DebugNode* node) const;
    const std::vector<Map::RoadNetworkContent::District>& districts() const { return _districts; }

    // The designer's selection, first selected first. Selecting another waypoint while the
    // first one is in edit mode links it to the first one.
    void Select(Map::DebugNode* node, bool addToSelection = false);
    void ClearSelection();
    std::vector<Map::DebugNode*> Selection() const;
    Map::DebugNode* FirstSelected() const;

    // Every change below can be undone; each answers whether anything changed.
    bool LinkByHand(Map::DebugNode* from, Map::DebugNode* to);
    bool Unlink(Map::DebugNode* a, Map::DebugNode* b);
    bool SetEditMode(Map::DebugNode* node, bool on);
    bool SetRadius(Map::DebugNode* node, int radius);
    bool AddNearestLinks();  // first selected
    bool UpdateLinks();      // first selected
    bool HighlightLinks();
    bool ResetHighlight();
    bool ToggleSelectionRadius();
    bool SaveLinks();
    bool RestoreSavedLinks();
    bool UpdateChildrenNodeLinks();
    bool UpdateLinksFromChildren();
    bool RemoveBrokenLinks();
    bool InitEmptyLinks();
    bool ToggleDebug();
    Map::DebugNode* AddWaypoint(const Engine::Vector3& position, std::string name = {});
    bool MoveWaypoint(Map::DebugNode* node, const Engine::Vector3& position);
    bool RenameWaypoint(Map::DebugNode* node, const std::string& name);
    bool DeleteWaypoint(Map::DebugNode* node);
    // Working-list roads by index; the change applies to the same road in the saved list too.
    bool ToggleDirection(size_t link);
    bool ReverseLink(size_t link);
    bool MarkSpawnRoad(size_t link);
    bool Undo();
    size_t undoDepth() const { return _undo.size(); }

    // What the game would build from the saved list: the route between two clicked points
    // (each snapped to its nearest road) as the points a vehicle drives through, starting at
    // the first point; none when there is no road or no route.
    std::optional<std::vector<Engine::Vector3>> RoutePreview(const Engine::Vector3& from,
                                                             const Engine::Vector3& to);
    // Roads of the saved list that a vehicle cannot reach from the base, as "a -> b"; and the
    // problem when there is no spawn road.
    std::vector<std::string> UnreachableRoads();

    // The network as the game reads it (the saved list).
    Map::RoadNetworkContent::Data ToData() const;

  private:
    struct LinkState {
        size_t node1 = 0;
        size_t node2 = 0;
        Map::Link::Direction dir = Map::Link::Direction::BI;
        bool isSpawn = false;
        bool operator==(const LinkState&) const = default;
    };
    struct NodeState {
        std::string name;
        Engine::Vector3 position;
        bool activeInGame = true;
        bool isSpawn = false;
        bool editMode = false;
        int radius = 100;
        bool markerShown = true;
        Map::DebugNodeState state = Map::DebugNodeState::Normal;
        std::vector<size_t> nodes;
        nlohmann::ordered_json source;
        bool operator==(const NodeState&) const = default;
    };
    struct State {
        std::vector<NodeState> nodes;
        std::vector<LinkState> working;
        std::vector<LinkState> saved;
        bool operator==(const State&) const = default;
    };

    State Capture() const;
    void Rebuild(const State& state);
    std::vector<LinkState> CaptureLinks(const std::vector<Map::Link>& links,
                                        const std::map<const Engine::GameObject*, size_t>& index) const;
    // Runs a change; keeps the state before it for undo when it changed anything.
    template <class F>
    bool Change(F&& change);
    // Keeps the designer's one-way roads through tools that rebuild the list as two-way roads.
    template <class F>
    bool Regenerate(F&& change);
    Map::DebugNode* MakeNode(const NodeState& state);
    std::string NewName();
    Map::WPManager* PreviewManager();

    Engine::Scene& _scene;
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Map::WPManager> _manager;
    Engine::Ref<Map::DebugLinks> _links;
    std::vector<Engine::Ref<Engine::GameObject>> _selection;

    bool _loaded = false;
    bool _dirty = false;
    std::filesystem::path _path;
    std::string _file = "RoadNetwork.json";
    nlohmann::ordered_json _document;
    std::vector<nlohmann::ordered_json> _linkSources;  // link entries as read, for unknown keys
    std::vector<Map::RoadNetworkContent::District> _districts;
    std::vector<std::string> _problems;
    std::vector<std::string> _warnings;
    std::vector<State> _undo;
    int _newNames = 0;

    std::unique_ptr<Engine::Scene> _preview;
    Engine::Ref<Map::WPManager> _previewManager;
};

}  // namespace Olvan::Editor
