/*
 * Draws a road network as a map with a tool panel beside it, and turns mouse and button input into
 * calls on the RoadEditor, which holds the network itself. Each Draw lays out map and panel, then
 * handles the shortcuts and the close prompt. The map pass first stores its rectangle, because the
 * conversions between world and screen, and so drawing and hit tests alike, depend on it. Outcomes
 * of most edits go through Report into one status line that the panel shows. Closing takes two
 * steps: RequestClose raises a flag, and a later Draw shows the prompt that may confirm it.
 */
#include "app/editor/EditorView.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/ImageFile.h"
#include "game/Core/Utils/DebugUtils.h"

namespace App {

using Olvan::Core::Utils::DebugUtils;
using Olvan::Map::DebugNode;
using Olvan::Map::Link;

namespace {

// The city art's size in world units, centred on the map's origin (as the game lays it).
constexpr float kBackgroundWidth = 40.0f;
constexpr float kBackgroundHeight = 70.0f;
// Width kept for the panel on the right; the map takes what is left, so 1280 available pixels give
// it 920.
constexpr float kPanelWidth = 360.0f;
// Radius in screen pixels, not world units, so markers keep their size at any zoom. The rings
// around a marker and the click distance are built on it.
constexpr float kNodePixels = 6.0f;

ImU32 ToImColor(const Engine::Color& c) {
    return IM_COL32(c.r8(), c.g8(), c.b8(), c.a8());
}

ImVec2 V(const Engine::Vector2& v) {
    return {v.x, v.y};
}

void Section(const char* title) {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::TextColored(ImVec4(0.6f, 0.8f, 1.0f, 1.0f), "%s", title);
}

}  // namespace

// The background is optional: if loading the picture or making the texture fails, the reason goes
// to the log and the map is drawn without it.
EditorView::EditorView(Olvan::Editor::RoadEditor& editor, SDL_Renderer* renderer)
    : _editor(editor), _renderer(renderer) {
    const std::string art = std::string(PARCEL_ART_DIR) + "/Sprites/Map/CityBackground.png";
    std::string error;
    if (SDL_Surface* picture = Engine::Sdl::ImageFile::Load(art, error)) {
        _background = SDL_CreateTextureFromSurface(_renderer, picture);
        if (!_background)
            error = art + ": " + SDL_GetError();
        // The texture has its own copy of the pixels, so the surface is freed whether or not the
        // texture could be made.
        SDL_FreeSurface(picture);
    }
    if (!_background)
        _log.push_back("City art not shown: " + error);
}

EditorView::~EditorView() {
    if (_background)
        SDL_DestroyTexture(_background);
}

// Scales the offset from the view's centre by the zoom (pixels per world unit) and adds it to the
// middle of the map area. World y points up and screen y down, hence the minus. With an 800 by 600
// map at (0, 0), centre (0, 0) and zoom 10, world (5, 3) lands on (450, 270).
Engine::Vector2 EditorView::ToScreen(const Engine::Vector3& world) const {
    return {_mapOrigin.x + _mapSize.x * 0.5f + (world.x - _center.x) * _zoom,
            _mapOrigin.y + _mapSize.y * 0.5f - (world.y - _center.y) * _zoom};
}

// The exact inverse of ToScreen on the z = 0 plane; change the two together, or clicks stop
// landing on what is drawn. It divides by the zoom, which must not be zero; the wheel keeps it
// between 1 and 200.
Engine::Vector3 EditorView::ToWorld(const Engine::Vector2& screen) const {
    return {_center.x + (screen.x - _mapOrigin.x - _mapSize.x * 0.5f) / _zoom,
            _center.y - (screen.y - _mapOrigin.y - _mapSize.y * 0.5f) / _zoom, 0.0f};
}

// Nearest waypoint within the given number of screen pixels, or null. On equal distance the later
// one wins, which is also the one DrawMap paints on top, as both walk Nodes() in the same order.
DebugNode* EditorView::NodeAt(const Engine::Vector2& screen, float pixels) const {
    DebugNode* best = nullptr;
    float bestDistance = pixels;
    for (DebugNode* node : _editor.Nodes()) {
        const Engine::Vector2 p = ToScreen(node->transform()->position());
        const float d = std::hypot(p.x - screen.x, p.y - screen.y);
        if (d <= bestDistance) {
            best = node;
            bestDistance = d;
        }
    }
    return best;
}

// A false result is shown as "nothing to change", for example "Undone: nothing to change" when
// Undo answers false.
void EditorView::Report(bool ok, const std::string& what) {
    _status = ok ? what : what + ": nothing to change";
}

// Shared by the button, Ctrl+S and the close prompt; the prompt needs the result to decide whether
// quitting may go ahead.
bool EditorView::Save() {
    const bool saved = _editor.Save();
    // A save that failed changed nothing on disk, and the reasons are listed in red above.
    _status = saved ? "Saved" : "Not saved: see the problems above";
    return saved;
}

// A name that is not found leaves the selection as it was.
void EditorView::SelectByName(const std::string& name) {
    if (DebugNode* node = _editor.FindNode(name))
        _editor.Select(node);
}

// Without a route the old one is emptied too, so the map does not show a stale line beside the "No
// route" message.
void EditorView::PreviewRoute(const Engine::Vector3& from, const Engine::Vector3& to) {
    auto route = _editor.RoutePreview(from, to);
    _route = route ? *route : std::vector<Engine::Vector3>{};
    _routeMessage =
        route ? "Route: " + std::to_string(route->size()) + " points" : "No route between those roads";
}

void EditorView::Draw() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::Begin("Road editor", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // The map's own scrolling is off because the wheel zooms there.
    ImGui::BeginChild("map", ImVec2(ImGui::GetContentRegionAvail().x - kPanelWidth, 0), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    DrawMap();
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("panel", ImVec2(0, 0), true);
    DrawPanel();
    ImGui::EndChild();
    ImGui::End();

    ImGuiIO& io = ImGui::GetIO();
    // While a text field has the keyboard, as when renaming a waypoint, Ctrl+Z and Ctrl+S do not
    // reach the road network.
    if (!io.WantTextInput) {
        if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z)))
            Report(_editor.Undo(), "Undone");
        if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_S))
            Save();
    }
    DrawClosePrompt();
}

void EditorView::DrawMap() {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    // Must be set before the first ToScreen of the frame. HandleMapInput, called at the end,
    // converts the mouse with the same values.
    _mapOrigin = {origin.x, origin.y};
    _mapSize = {size.x, size.y};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y), true);
    draw->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(40, 44, 52, 255));

    if (_background) {
        // The picture's top left and bottom right corners: world (-20, 35) and (20, -35), since
        // the top is at positive y.
        const Engine::Vector2 a = ToScreen({-kBackgroundWidth / 2, kBackgroundHeight / 2, 0});
        const Engine::Vector2 b = ToScreen({kBackgroundWidth / 2, -kBackgroundHeight / 2, 0});
        draw->AddImage(reinterpret_cast<ImTextureID>(_background), V(a), V(b), ImVec2(0, 0), ImVec2(1, 1),
                       IM_COL32(255, 255, 255, 150));
    }
    if (_showDistricts)
        for (const auto& district : _editor.districts()) {
            std::vector<ImVec2> outline;
            for (const auto& p : district.polygon)
                outline.push_back(V(ToScreen(Engine::Vector3(p))));
            draw->AddPolyline(outline.data(), static_cast<int>(outline.size()), IM_COL32(255, 220, 120, 120),
                              ImDrawFlags_Closed, 1.5f);
        }

    // The authoring components record their guides; this view draws and forgets them.
    DebugUtils::ClearLines();
    if (Olvan::Map::DebugLinks* links = _editor.debugLinks()) {
        links->DrawLines();
        for (const Link& link : links->links)
            if (link.dir == Link::Direction::UNI && link.node1 && link.node2) {
                // The arrow runs from node1 to node2. On a road 10 units long its tip is at 6.5
                // and the head is 0.9; on one of 2 units the head shrinks to 0.6, so short roads
                // are not covered by it.
                const Engine::Vector3 a = link.node1->transform()->position();
                const Engine::Vector3 b = link.node2->transform()->position();
                // The head sits past the middle so it reads as the road's direction, not a node.
                DebugUtils::DrawArrow(a, Engine::Vector3::Lerp(a, b, 0.65f), Engine::Color{0, 1, 0, 1},
                                      std::min(0.9f, Engine::Vector3::Distance(a, b) * 0.3f), 25.0f,
                                      Engine::Vector3::forward());
            }
    }
    // Has to come before the loop over Lines(), which paints what was recorded up to that point.
    if (DebugNode* first = _editor.FirstSelected())
        first->DrawGizmos();
    for (const auto& line : DebugUtils::Lines())
        draw->AddLine(V(ToScreen(line.from)), V(ToScreen(line.to)), ToImColor(line.color), 2.0f);
    DebugUtils::ClearLines();

    // Starting at 1 pairs each point with the one before it, so an empty or one-point route draws
    // no segment.
    for (size_t i = 1; i < _route.size(); ++i)
        draw->AddLine(V(ToScreen(_route[i - 1])), V(ToScreen(_route[i])), IM_COL32(255, 140, 0, 255), 5.0f);
    for (const auto& p : _route)
        draw->AddCircleFilled(V(ToScreen(p)), 4.0f, IM_COL32(255, 140, 0, 255));
    // Marks the first click of the route tool while it waits for the second.
    if (_routeStart)
        draw->AddCircle(V(ToScreen(*_routeStart)), 8.0f, IM_COL32(255, 140, 0, 255), 16, 3.0f);

    const std::vector<DebugNode*> selection = _editor.Selection();
    for (DebugNode* node : _editor.Nodes()) {
        const Engine::Vector2 p = ToScreen(node->transform()->position());
        const bool active = _editor.ActiveInGame(node);
        // This disc is the rim: light when the waypoint is active in the game, grey when not. The
        // state colour goes over it one pixel smaller, leaving the rim visible.
        draw->AddCircleFilled(V(p), kNodePixels,
                              active ? IM_COL32(235, 235, 235, 255) : IM_COL32(120, 120, 120, 255));
        // The marker shows the node's state; a hidden marker shows nothing.
        if (node->image && node->image->gameObject()->activeSelf())
            draw->AddCircleFilled(V(p), kNodePixels - 1.0f, ToImColor(node->image->color));
        // The spawn ring has radius 9 and the selection ring 12, so a waypoint that is both shows
        // both.
        if (node->isSpawn)
            draw->AddCircle(V(p), kNodePixels + 3.0f, IM_COL32(255, 140, 0, 255), 16, 2.5f);
        if (std::find(selection.begin(), selection.end(), node) != selection.end())
            draw->AddCircle(V(p), kNodePixels + 6.0f, IM_COL32(255, 255, 0, 255), 20, 2.0f);
        // Names are left out below 8 pixels per unit, where they would crowd each other.
        if (_showNames && _zoom >= 8.0f)
            draw->AddText(ImVec2(p.x + 8, p.y - 16), IM_COL32(255, 255, 255, 230),
                          node->gameObject()->name.c_str());
    }
    draw->PopClipRect();

    // Makes the map area an ImGui item that takes all three mouse buttons. HandleMapInput asks
    // about the last item, so no other widget may come between the two.
    ImGui::InvisibleButton("map-area", size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    HandleMapInput(origin, size);
}

// Zoom, pan, click and drag, in that order, so a click is converted with the view as the wheel and
// pan have just left it.
void EditorView::HandleMapInput(const ImVec2&, const ImVec2&) {
    ImGuiIO& io = ImGui::GetIO();
    const bool hovered = ImGui::IsItemHovered();
    const Engine::Vector2 mouse{io.MousePos.x, io.MousePos.y};
    if (hovered && io.MouseWheel != 0.0f) {
        // Zoom about the point under the cursor.
        const Engine::Vector3 before = ToWorld(mouse);
        // Each wheel notch scales by 1.15, and the centre then shifts by the difference between
        // before and after. With the cursor 100 pixels right of the middle, going from zoom 10 to
        // 11.5 changes its offset from 10 to about 8.7 units, so the centre moves about 1.3 right.
        _zoom = std::clamp(_zoom * std::pow(1.15f, io.MouseWheel), 1.0f, 200.0f);
        const Engine::Vector3 after = ToWorld(mouse);
        _center.x += before.x - after.x;
        _center.y += before.y - after.y;
    }
    // Tests for active rather than hovered, so a pan begun on the map goes on when the cursor
    // leaves it.
    if (ImGui::IsItemActive() &&
        (ImGui::IsMouseDragging(ImGuiMouseButton_Right) || ImGui::IsMouseDragging(ImGuiMouseButton_Middle))) {
        // The centre moves against the mouse so the map follows the hand: 30 pixels to the right
        // at zoom 10 takes it 3 units left. The y sign is opposite because the axis is flipped.
        _center.x -= io.MouseDelta.x / _zoom;
        _center.y += io.MouseDelta.y / _zoom;
    }
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        DebugNode* hit = NodeAt(mouse, kNodePixels + 4.0f);
        const Engine::Vector3 world = ToWorld(mouse);
        switch (_tool) {
            case Tool::Select:
                if (hit) {
                    // Selecting also arms a possible drag. The start position is kept so that the
                    // release can turn the whole drag into a single move.
                    _editor.Select(hit, io.KeyCtrl || io.KeyShift);
                    _dragging = hit;
                    _dragStart = hit->transform()->localPosition();
                    _dragMoved = false;
                } else if (!io.KeyCtrl && !io.KeyShift) {
                    // A click on empty ground with Ctrl or Shift held keeps the selection, so a
                    // near miss does not lose a group being collected.
                    _editor.ClearSelection();
                }
                break;
            case Tool::Link:
                // Links the first selected waypoint to the one clicked. With nothing selected the
                // click picks the first end; clicking empty ground does nothing.
                if (hit && _editor.FirstSelected() && hit != _editor.FirstSelected())
                    Report(_editor.LinkByHand(_editor.FirstSelected(), hit), "Linked");
                else if (hit)
                    _editor.Select(hit);
                break;
            case Tool::AddWaypoint:
                // A click on an existing waypoint adds nothing, which avoids stacking a new one
                // over it.
                if (!hit) {
                    if (DebugNode* made = _editor.AddWaypoint(world))
                        _editor.Select(made);
                }
                break;
            case Tool::Route:
                if (!_routeStart) {
                    _routeStart = world;
                    _route.clear();
                    _routeMessage = "Click the route's end";
                } else {
                    PreviewRoute(*_routeStart, world);
                    _routeStart.reset();
                }
                break;
        }
    }
    // The two-pixel threshold keeps a slightly shaky click from counting as a move.
    if (_dragging && ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left, 2.0f)) {
        _dragging->transform()->SetLocalPosition(ToWorld(mouse));
        _dragMoved = true;
    }
    // Not tied to hovering, so releasing the button outside the map still ends the drag. Without
    // movement, no move is made and the click was only a selection.
    if (_dragging && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        DebugNode* node = _dragging;
        _dragging = nullptr;
        if (_dragMoved) {
            // Back to where it was, then one undoable move to where it was dropped.
            const Engine::Vector3 dropped = node->transform()->localPosition();
            node->transform()->SetLocalPosition(_dragStart);
            Report(_editor.MoveWaypoint(node, dropped), "Moved " + node->gameObject()->name);
        }
    }
}

void EditorView::DrawPanel() {
    ImGui::TextWrapped("%s%s", _editor.path().string().c_str(), _editor.dirty() ? "  (changed)" : "");
    for (const auto& p : _editor.problems())
        ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", p.c_str());
    for (const auto& w : _editor.warnings())
        ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "%s", w.c_str());
    // With nothing loaded, only the messages and Reload are offered; the return keeps the editing
    // tools out of reach.
    if (!_editor.loaded()) {
        ImGui::TextWrapped("Nothing is open. Fix the file and reload; saving is off until then.");
        if (ImGui::Button("Reload"))
            _editor.Load(_editor.path());
        return;
    }
    if (ImGui::Button("Save file (Ctrl+S)"))
        Save();
    ImGui::SameLine();
    ImGui::BeginDisabled(_editor.undoDepth() == 0);
    if (ImGui::Button("Undo (Ctrl+Z)"))
        Report(_editor.Undo(), "Undone");
    ImGui::EndDisabled();
    if (!_status.empty())
        ImGui::TextWrapped("%s", _status.c_str());

    Section("Tool");
    // The radio buttons work on an int that is cast back afterwards, so the numbers 0 to 3 must
    // stay in step with the values of Tool.
    int tool = static_cast<int>(_tool);
    ImGui::RadioButton("Select / move", &tool, 0);
    ImGui::SameLine();
    ImGui::RadioButton("Link", &tool, 1);
    ImGui::RadioButton("Add waypoint", &tool, 2);
    ImGui::SameLine();
    ImGui::RadioButton("Route preview", &tool, 3);
    _tool = static_cast<Tool>(tool);
    ImGui::Checkbox("Names", &_showNames);
    ImGui::SameLine();
    ImGui::Checkbox("Districts", &_showDistricts);

    DrawNodeTools();
    DrawLinkTools();
    DrawChecks();

    if (!_log.empty() && ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto& line : _log)
            ImGui::TextWrapped("%s", line.c_str());
        if (ImGui::SmallButton("Clear log"))
            _log.clear();
    }
}

void EditorView::DrawNodeTools() {
    Section("Waypoint");
    DebugNode* node = _editor.FirstSelected();
    if (!node) {
        ImGui::TextDisabled("Click a waypoint (Ctrl+click adds to the selection)");
        return;
    }
    // The buffer is refilled only when another waypoint becomes the first selected. Filling it
    // every frame would wipe out a name while it is being typed.
    if (_renameFor != node) {
        _renameFor = node;
        std::snprintf(_renameBuffer, sizeof _renameBuffer, "%s", node->gameObject()->name.c_str());
    }
    if (ImGui::InputText("Name", _renameBuffer, sizeof _renameBuffer, ImGuiInputTextFlags_EnterReturnsTrue))
        Report(_editor.RenameWaypoint(node, _renameBuffer), "Renamed");
    const Engine::Vector3 p = node->transform()->position();
    ImGui::Text("At (%.2f, %.2f)%s%s", p.x, p.y, node->isSpawn ? "  spawn road" : "",
                _editor.ActiveInGame(node) ? "" : "  inactive in the game");
    // The checkbox changes a copy; the change reaches the waypoint through the editor. The radius
    // below works the same way.
    bool editMode = node->editMode;
    if (ImGui::Checkbox("Edit mode (link what is selected next)", &editMode))
        _editor.SetEditMode(node, editMode);
    int radius = node->autoSelectionRadius;
    if (ImGui::InputInt("Radius", &radius))
        _editor.SetRadius(node, radius);
    if (ImGui::Button("Add nearest links"))
        Report(_editor.AddNearestLinks(), "Nearest links added");
    ImGui::SameLine();
    if (ImGui::Button("Update links"))
        Report(_editor.UpdateLinks(), "Links updated");
    if (ImGui::Button("Highlight links"))
        Report(_editor.HighlightLinks(), "Highlighted");
    ImGui::SameLine();
    if (ImGui::Button("Reset highlight"))
        Report(_editor.ResetHighlight(), "Highlight reset");
    ImGui::SameLine();
    if (ImGui::Button("Toggle radius"))
        _editor.ToggleSelectionRadius();
    if (ImGui::Button("Delete waypoint")) {
        Report(_editor.DeleteWaypoint(node), "Deleted");
        // The rest of this method reads the waypoint, so it must stop here once deletion has been
        // asked for.
        return;
    }
    ImGui::Text("Linked to:");
    for (size_t i = 0; i < node->nodes.size(); ++i) {
        DebugNode* other = node->nodes[i].Get();
        // Every row has a button labelled "unlink"; the index in the ID tells ImGui which one was
        // pressed.
        ImGui::PushID(static_cast<int>(i));
        ImGui::BulletText("%s", other ? other->gameObject()->name.c_str() : "(deleted)");
        if (other) {
            ImGui::SameLine();
            if (ImGui::SmallButton("unlink")) {
                Report(_editor.Unlink(node, other), "Unlinked");
                ImGui::PopID();
                // Unlinking may change the list being walked, so the loop ends and the next frame
                // draws it afresh. The ID is popped first to keep the stack balanced.
                break;
            }
        }
        ImGui::PopID();
    }
    // The working list's roads at this waypoint, for direction and the spawn road.
    Olvan::Map::DebugLinks* links = _editor.debugLinks();
    for (size_t i = 0; links && i < links->links.size(); ++i) {
        const Link& l = links->links[i];
        if (l.node1 != node->gameObject() && l.node2 != node->gameObject())
            continue;
        // Both ends' names are read below, so a road missing one is not listed here.
        if (!l.node1 || !l.node2)
            continue;
        // The offset keeps these IDs apart from the neighbour rows above: road 3 gets 1003, not
        // the 3 of the fourth neighbour.
        ImGui::PushID(1000 + static_cast<int>(i));
        ImGui::Text("%s %s %s%s", l.node1->name.c_str(), l.dir == Link::Direction::BI ? "<->" : "->",
                    l.node2->name.c_str(), l.isSpawn ? " (spawn)" : "");
        // The label names what a press will do, not the present state: a road shown with "<->"
        // offers "make one-way".
        if (ImGui::SmallButton(l.dir == Link::Direction::BI ? "make one-way" : "make two-way"))
            Report(_editor.ToggleDirection(i), "Direction changed");
        ImGui::SameLine();
        if (ImGui::SmallButton("reverse"))
            Report(_editor.ReverseLink(i), "Reversed");
        ImGui::SameLine();
        if (ImGui::SmallButton("spawn road"))
            Report(_editor.MarkSpawnRoad(i), "Spawn road marked");
        ImGui::PopID();
    }
}

void EditorView::DrawLinkTools() {
    Section("Roads");
    Olvan::Map::DebugLinks* links = _editor.debugLinks();
    // Either list may have no owner at the moment; it then counts as zero roads.
    const size_t working = links ? links->links.size() : 0;
    const size_t saved = _editor.manager() ? _editor.manager()->links.size() : 0;
    ImGui::Text("Working list %zu roads, saved list %zu", working, saved);
    ImGui::TextDisabled("The file gets the saved list: press Save links first.");
    if (ImGui::Button("Save links"))
        Report(_editor.SaveLinks(), "Links saved to the manager");
    ImGui::SameLine();
    if (ImGui::Button("Restore saved links"))
        Report(_editor.RestoreSavedLinks(), "Saved links restored");
    if (ImGui::Button("Update children's links"))
        Report(_editor.UpdateChildrenNodeLinks(), "Waypoints take the working list");
    ImGui::SameLine();
    if (ImGui::Button("Links from children"))
        Report(_editor.UpdateLinksFromChildren(), "Working list rebuilt");
    if (ImGui::Button("Remove broken links"))
        Report(_editor.RemoveBrokenLinks(), "Broken links removed");
    ImGui::SameLine();
    if (ImGui::Button("Init empty links"))
        Report(_editor.InitEmptyLinks(), "Empty waypoints linked");
    ImGui::SameLine();
    if (ImGui::Button("Toggle debug"))
        Report(_editor.ToggleDebug(), "Markers toggled");
}

void EditorView::DrawChecks() {
    Section("Checks");
    // The search runs only on a press and its result is kept, so the list describes the network as
    // it was then, not after later edits.
    if (ImGui::Button("Roads unreachable from the base")) {
        _unreachable = _editor.UnreachableRoads();
        _checked = true;
    }
    // Tells "not checked yet" from "checked and nothing found", as both have an empty list.
    if (_checked) {
        if (_unreachable.empty())
            ImGui::TextColored(ImVec4(0.5f, 1, 0.5f, 1), "Every road can be reached from the base.");
        for (const auto& road : _unreachable)
            ImGui::BulletText("%s", road.c_str());
    }
    if (!_routeMessage.empty())
        ImGui::Text("%s", _routeMessage.c_str());
}

// True when closing may go ahead. With unsaved changes the first call answers false and asks for
// the prompt; the caller has to ask again, and gets true once the user has chosen to quit or the
// save has succeeded.
bool EditorView::RequestClose() {
    if (!_editor.dirty() || _closeConfirmed)
        return true;
    _askClose = true;
    return false;
}

void EditorView::DrawClosePrompt() {
    // RequestClose only sets a flag, because a popup has to be opened inside an ImGui frame and at
    // the same ID level as its BeginPopupModal. Clearing the flag opens it once per request.
    if (_askClose) {
        ImGui::OpenPopup("Unsaved changes");
        _askClose = false;
    }
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("The road network has changes that are not saved.");
        if (ImGui::Button("Save and quit")) {
            // If the save fails, the prompt closes without confirming, so the editor stays open
            // with the changes and the problems can be read in the panel.
            if (Save())
                _closeConfirmed = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Quit without saving")) {
            _closeConfirmed = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            ImGui::CloseCurrentPopup();
        // Belongs inside the if: ImGui wants EndPopup only when BeginPopupModal returned true.
        ImGui::EndPopup();
    }
}

}  // namespace App
