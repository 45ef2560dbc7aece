#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "game/Editor/RoadEditor.h"

struct SDL_Renderer;
struct SDL_Texture;
struct ImVec2;

namespace App {

// The road editor's window contents: the map (city art, roads, waypoints, guides, the route
// preview) on the left, the designer's tools on the right. Every change goes through the
// command layer, so everything here can be undone and nothing here touches the file.
class EditorView {
  public:
    EditorView(Olvan::Editor::RoadEditor& editor, SDL_Renderer* renderer);
    ~EditorView();
    EditorView(const EditorView&) = delete;
    EditorView& operator=(const EditorView&) = delete;

    // One frame of the interface, between ImGui::NewFrame and ImGui::Render.
    void Draw();
    // Whether the program may close now; asks about unsaved changes first.
    bool RequestClose();
    bool closeConfirmed() const { return _closeConfirmed; }

    // Writes the file (the Save button, Ctrl+S, "Save and quit"); the status line says how it
    // went and a failure's reasons are among the editor's problems. Answers whether it saved.
    bool Save();
    // The line under the tools saying how the last command went.
    const std::string& status() const { return _status; }

    void AddLogLine(std::string line) { _log.push_back(std::move(line)); }
    // For screenshots and scripted looks: select a waypoint by name, preview a route.
    void SelectByName(const std::string& name);
    void PreviewRoute(const Engine::Vector3& from, const Engine::Vector3& to);

  private:
    enum class Tool { Select, Link, AddWaypoint, Route };

    void DrawMap();
    void DrawPanel();
    void DrawNodeTools();
    void DrawLinkTools();
    void DrawChecks();
    void DrawClosePrompt();
    void HandleMapInput(const ImVec2& origin, const ImVec2& size);
    Olvan::Map::DebugNode* NodeAt(const Engine::Vector2& world, float pixels) const;
    Engine::Vector2 ToScreen(const Engine::Vector3& world) const;
    Engine::Vector3 ToWorld(const Engine::Vector2& screen) const;
    void Report(bool ok, const std::string& what);

    Olvan::Editor::RoadEditor& _editor;
    SDL_Renderer* _renderer;
    SDL_Texture* _background = nullptr;

    Tool _tool = Tool::Select;
    Engine::Vector2 _mapOrigin;  // screen position of the map area's top-left
    Engine::Vector2 _mapSize;
    Engine::Vector2 _center{0, 0};  // world point at the middle of the map area
    float _zoom = 11.0f;            // pixels per world unit
    bool _showNames = true;
    bool _showDistricts = true;

    // Dragging a waypoint: moved live, committed as one change on release.
    Olvan::Map::DebugNode* _dragging = nullptr;
    Engine::Vector3 _dragStart;
    bool _dragMoved = false;

    std::optional<Engine::Vector3> _routeStart;
    std::vector<Engine::Vector3> _route;
    std::string _routeMessage;
    std::vector<std::string> _unreachable;
    bool _checked = false;
    std::string _status;
    std::vector<std::string> _log;
    char _renameBuffer[128] = {};
    const void* _renameFor = nullptr;
    bool _askClose = false;
    bool _closeConfirmed = false;
};

}  // namespace App
