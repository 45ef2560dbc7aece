/*
 * Edits a road network file as live scene objects, with undo, saving and a route preview. LoadText
 * checks the text and turns it into a State of plain values and indices, from which Rebuild makes
 * the objects. Commands that alter the network run through Change, which compares the State before
 * and after and keeps the older one for Undo. Roads exist in two lists: the working one in _links
 * and the one in _manager, which SaveText and ToData read. Rebuild destroys the previous objects,
 * so a DebugNode pointer from before an Undo or a load must not be used again.
 */
#include "game/Editor/RoadEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/DebugUtils.h"
#include "game/Editor/WaypointRecord.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Editor {

using Json = nlohmann::ordered_json;
using Map::DebugNode;
using Map::Link;

namespace {

// The number of States kept for Undo; Change drops the oldest one once there are more.
constexpr size_t kUndoLimit = 200;

// Positions are written to a thousandth of a unit, whole numbers without a fraction, so a
// moved waypoint reads as the designer placed it rather than as float noise.
Json Number(float v) {
    // The rounding is done in double. 12.3456 is written as 12.346, 5.0001 becomes the integer 5,
    // and a tiny negative such as -0.0002 becomes 0 rather than -0.0. The bound of 1.0e9 keeps the
    // cast to int64_t well within range.
    const double rounded = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1.0e9)
        return Json(static_cast<int64_t>(rounded));
    return Json(rounded);
}

// One entry on one line: {"name": "a", "position": [1, 2]}.
void Inline(const Json& value, std::string& out) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            // The key passes through Json so that it is quoted and escaped like any other string.
            out += Json(it.key()).dump();
            out += ": ";
            Inline(it.value(), out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i)
                out += ", ";
            Inline(value[i], out);
        }
        out += ']';
    } else {
        out += value.dump();
    }
}

// The content's layout: one key per line at the top, long lists one entry per line.
std::string Format(const Json& doc) {
    if (!doc.is_object()) {
        std::string out;
        Inline(doc, out);
        return out + "\n";
    }
    std::string out = "{\n";
    bool firstKey = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!firstKey)
            out += ",\n";
        firstKey = false;
        out += "  " + Json(it.key()).dump() + ": ";
        const Json& v = it.value();
        // all_of is true for an empty list, so without the check for empty a bare [] would be
        // spread over two lines. A list with even one plain value, such as [1, 2], stays on the
        // line of its key.
        const bool listed = v.is_array() && !v.empty() &&
                            std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_structured(); });
        if (!listed) {
            Inline(v, out);
            continue;
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += "    ";
            Inline(v[i], out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    return out + "\n}\n";
}

// Compares in float, the precision the scene works in. A file value with more digits than a float
// holds still counts as the same, so SaveText leaves the position of an unmoved waypoint exactly
// as it was written. A missing or malformed position counts as different and is written anew.
bool SamePosition(const Json& source, const Engine::Vector3& position) {
    auto it = source.find("position");
    if (it == source.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return false;
    return static_cast<float>((*it)[0].get<double>()) == position.x &&
           static_cast<float>((*it)[1].get<double>()) == position.y;
}

// True for either order of the ends, so the direction of a road plays no part in finding it.
bool Joins(const Link& link, const Engine::GameObject* a, const Engine::GameObject* b) {
    return (link.node1 == a && link.node2 == b) || (link.node1 == b && link.node2 == a);
}

// Projects p onto the line from a to b and clamps the result to the segment; t is the share of the
// way from a. With a at (0, 0) and b at (10, 0), the point (3, 4) gives t = 30 / 100 = 0.3 and
// distance 4, while (-3, 4) is clamped to t = 0 and has distance 5. When a and b coincide, t is 0
// and nothing is divided by zero.
float DistanceToSegment(const Engine::Vector3& p, const Engine::Vector3& a, const Engine::Vector3& b,
                        float& t) {
    const Engine::Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    t = len2 > 0.0f ? std::clamp(Engine::Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Engine::Vector3::Distance(p, a + ab * t);
}

}  // namespace

RoadEditor::RoadEditor(Engine::Scene& scene) : _scene(scene) {
    // DebugNode asks this query for the selected object, and the answer is the first one selected
    // that still exists. The lambda holds this, so the destructor has to clear the query before
    // the editor is gone.
    DebugNode::SetSelectionQuery([this]() -> Engine::GameObject* {
        for (const auto& go : _selection)
            if (go)
                return go.Get();
        return nullptr;
    });
}

RoadEditor::~RoadEditor() {
    DebugNode::SetSelectionQuery(nullptr);
    if (Engine::GameObject* root = _root.Get())
        Engine::Object::DestroyImmediate(root);
}

// ---- loading and saving ----------------------------------------------------------------

bool RoadEditor::Load(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _problems = {file + ": (file): cannot be read at " + path.string()};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!LoadText(text.str(), file))
        return false;
    // This has to come after LoadText, which clears _path because text alone has no place on disk.
    _path = path;
    return true;
}

// All checks come before the first change to the editor's members apart from the messages, so a
// file that is refused leaves the open network, its undo steps and its path as they were.
bool RoadEditor::LoadText(std::string_view text, std::string_view file) {
    auto result = Map::RoadNetworkContent::Parse(text, file);
    _warnings = result.warnings;
    if (!result.data) {
        _problems = result.errors;
        return false;
    }
    Json doc;
    try {
        // Parse yields only the values the game uses. The text is read a second time as ordered
        // JSON so that saving can keep the order of the keys and the keys that the editor does not
        // know.
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        _problems = {std::string(file) + ": (document): is not valid JSON: " + e.what()};
        return false;
    }
    const Map::RoadNetworkContent::Data& data = *result.data;
    State state;
    // A waypoint has no spawn flag of its own in the parsed data. It counts as a spawn waypoint
    // when it is an end of a road marked isSpawn.
    std::vector<bool> onSpawnRoad(data.waypoints.size(), false);
    for (const auto& road : data.links)
        if (road.isSpawn)
            onSpawnRoad[road.node1] = onSpawnRoad[road.node2] = true;
    for (size_t i = 0; i < data.waypoints.size(); ++i) {
        NodeState n;
        n.name = data.waypoints[i].name;
        n.position = Engine::Vector3(data.waypoints[i].position);
        n.activeInGame = data.waypoints[i].active;
        n.isSpawn = onSpawnRoad[i];
        // The waypoint's own JSON entry travels with it, through undo as well, and SaveText later
        // updates that entry instead of writing a new one. The index i has to mean the same
        // waypoint in the parsed data and in the document.
        n.source = doc["waypoints"][i];
        state.nodes.push_back(std::move(n));
    }
    for (const auto& road : data.links)
        state.saved.push_back(LinkState{road.node1, road.node2, road.dir, road.isSpawn});
    state.working = state.saved;

    _problems.clear();
    _file = std::string(file);
    _path.clear();
    _document = std::move(doc);
    _linkSources.assign(_document["links"].begin(), _document["links"].end());
    _districts = data.districts;
    _undo.clear();
    _newNames = 0;
    Rebuild(state);
    // Every waypoint starts with exactly the roads of the file.
    _links->UpdateChildrenNodeLinks();
    Olvan::Core::Utils::DebugUtils::ClearLines();
    _loaded = true;
    _dirty = false;
    return true;
}

// Starts from the loaded document and replaces only its waypoints and links, so the other
// top-level keys come back unchanged and in their place. Roads come from the manager's list; a
// road that is only in the working list is not written.
std::string RoadEditor::SaveText() const {
    if (!_loaded)
        return {};
    Json doc = _document;
    Json waypoints = Json::array();
    std::map<const Engine::GameObject*, std::string> names;
    for (DebugNode* node : Nodes()) {
        const auto* record = node->GetComponent<WaypointRecord>();
        Json entry = record ? record->source : Json::object();
        if (!entry.is_object())
            entry = Json::object();
        const Engine::Vector3 p = node->transform()->position();
        entry["name"] = node->gameObject()->name;
        if (!SamePosition(entry, p))
            entry["position"] = Json::array({Number(p.x), Number(p.y)});
        const bool active = record ? record->activeInGame : true;
        // A value equal to the default is written only where the entry already had the key, so
        // saving does not add "active": true to each waypoint. The keys dir and isSpawn of a road
        // follow the same rule.
        if (!active || entry.contains("active"))
            entry["active"] = active;
        waypoints.push_back(std::move(entry));
        names[node->gameObject()] = node->gameObject()->name;
    }
    Json links = Json::array();
    std::vector<bool> used(_linkSources.size(), false);
    // Finds the file's entry for a road, so that its extra keys survive. The first pass wants the
    // same order of ends and the second takes the reverse, which lets a road turned from a -> b to
    // b -> a keep its entry. Each entry is handed out once, so two roads between the same
    // waypoints do not share one. A road without a match starts from an empty object.
    auto sourceFor = [&](const std::string& a, const std::string& b) -> Json {
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < _linkSources.size(); ++i) {
                const Json& s = _linkSources[i];
                if (used[i] || !s.is_object() || !s.contains("node1") || !s.contains("node2"))
                    continue;
                const bool same =
                    pass == 0 ? (s["node1"] == a && s["node2"] == b) : (s["node1"] == b && s["node2"] == a);
                if (same) {
                    used[i] = true;
                    return s;
                }
            }
        return Json::object();
    };
    if (const Map::WPManager* manager = _manager.Get()) {
        for (const Link& link : manager->links) {
            auto a = names.find(link.node1.Get());
            auto b = names.find(link.node2.Get());
            if (a == names.end() || b == names.end())
                continue;  // a road to a waypoint that is gone cannot be written
            Json entry = sourceFor(a->second, b->second);
            entry["node1"] = a->second;
            entry["node2"] = b->second;
            if (link.dir == Link::Direction::UNI || entry.contains("dir"))
                entry["dir"] = link.dir == Link::Direction::UNI ? "UNI" : "BI";
            if (link.isSpawn || entry.contains("isSpawn"))
                entry["isSpawn"] = link.isSpawn;
            links.push_back(std::move(entry));
        }
    }
    doc["waypoints"] = std::move(waypoints);
    doc["links"] = std::move(links);
    return Format(doc);
}

bool RoadEditor::Save() {
    if (_path.empty()) {
        _problems = {_file + ": (file): has no place on disk yet; choose where to save it"};
        return false;
    }
    return SaveTo(_path);
}

// Writes beside the target and then renames, so a write that fails halfway leaves the old file
// whole. On success the path becomes the one Save uses from then on; on failure the path and the
// unsaved mark stay as they were.
bool RoadEditor::SaveTo(const std::filesystem::path& path) {
    if (!_loaded) {
        _problems = {"(editor): nothing is open, so nothing is saved"};
        return false;
    }
    const std::string text = SaveText();
    // The game must load what we write; otherwise the file on disk stays as it was.
    const std::string file = path.filename().string();
    auto check = Map::RoadNetworkContent::Parse(text, file);
    if (!check.data) {
        _problems = check.errors;
        _problems.insert(_problems.begin(), file + ": (file): not saved; the game could not load it:");
        return false;
    }
    // The temporary file lies in the target's own folder, which keeps the rename within one file
    // system. The block below closes the stream before the rename takes place.
    std::filesystem::path temp = path;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            _problems = {file + ": (file): cannot be written at " + temp.string()};
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        _problems = {file + ": (file): cannot replace " + path.string() + ": " + ec.message()};
        return false;
    }
    _problems.clear();
    _warnings = check.warnings;
    _path = path;
    _file = file;
    _dirty = false;
    return true;
}

// ---- the scene -------------------------------------------------------------------------

std::vector<DebugNode*> RoadEditor::Nodes() const {
    if (const Map::DebugLinks* links = _links.Get())
        return links->GetComponentsInChildren<DebugNode>();
    return {};
}

// The match is exact. AddWaypoint and RenameWaypoint rely on it to keep names unique, which
// matters because roads in the file refer to their waypoints by name.
DebugNode* RoadEditor::FindNode(std::string_view name) const {
    for (DebugNode* node : Nodes())
        if (node->gameObject()->name == name)
            return node;
    return nullptr;
}

bool RoadEditor::ActiveInGame(const DebugNode* node) const {
    const auto* record = node ? node->GetComponent<WaypointRecord>() : nullptr;
    return record ? record->activeInGame : true;
}

DebugNode* RoadEditor::MakeNode(const NodeState& s) {
    Engine::GameObject* go = _scene.CreateGameObject(s.name, _root->transform());
    go->transform()->SetLocalPosition(s.position);
    auto* node = go->AddComponent<DebugNode>();
    node->isSpawn = s.isSpawn;
    node->editMode = s.editMode;
    node->autoSelectionRadius = s.radius;
    auto* record = go->AddComponent<WaypointRecord>();
    // The flag is only recorded here. The object itself is not switched off, so a waypoint that is
    // inactive in the game can still be edited.
    record->activeInGame = s.activeInGame;
    record->source = s.source;
    Engine::GameObject* marker = _scene.CreateGameObject<Engine::RectTransform>("Marker", go->transform());
    node->image = marker->AddComponent<Engine::Image>();
    marker->SetActive(s.markerShown);
    node->text = _scene.CreateGameObject<Engine::RectTransform>("Label", go->transform())
                     ->AddComponent<Engine::Text>();
    node->text->SetText(s.name);
    node->SetState(s.state);
    return node;
}

// Replaces the whole scene side with the given State. The selection is cleared first, since it
// refers to objects that are about to be destroyed.
void RoadEditor::Rebuild(const State& state) {
    _selection.clear();
    if (Engine::GameObject* old = _root.Get())
        Engine::Object::DestroyImmediate(old);
    Engine::GameObject* root = _scene.CreateGameObject("WPManager");
    _root = root;
    _manager = root->AddComponent<Map::WPManager>();
    _links = root->AddComponent<Map::DebugLinks>();
    _links->wpManager = _manager;
    std::vector<DebugNode*> nodes;
    for (const NodeState& s : state.nodes)
        nodes.push_back(MakeNode(s));
    // Neighbours are joined in a second pass because an index may point to a waypoint later in the
    // list, which does not exist until the first pass is done. An index out of range makes at()
    // throw.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j : state.nodes[i].nodes)
            nodes[i]->nodes.emplace_back(nodes.at(j));
    auto toLinks = [&](const std::vector<LinkState>& list) {
        std::vector<Link> out;
        for (const LinkState& l : list)
            out.push_back(
                Link{nodes.at(l.node1)->gameObject(), nodes.at(l.node2)->gameObject(), l.dir, l.isSpawn});
        return out;
    };
    _manager->links = toLinks(state.saved);
    _links->links = toLinks(state.working);
}

// Turns references to objects into indices, which stay meaningful after the objects have been
// destroyed and made again. A road with an end that is not in the index is left out.
std::vector<RoadEditor::LinkState> RoadEditor::CaptureLinks(
    const std::vector<Link>& links, const std::map<const Engine::GameObject*, size_t>& index) const {
    std::vector<LinkState> out;
    for (const Link& l : links) {
        auto a = index.find(l.node1.Get());
        auto b = index.find(l.node2.Get());
        if (a != index.end() && b != index.end())
            out.push_back(LinkState{a->second, b->second, l.dir, l.isSpawn});
    }
    return out;
}

// Takes a copy of the network that holds no pointers into the scene, so Undo can rebuild from it
// at any later time. The selection is not part of it. A field that Undo should bring back must be
// stored here, restored in MakeNode or Rebuild, and counted when States are compared.
RoadEditor::State RoadEditor::Capture() const {
    State state;
    const std::vector<DebugNode*> nodes = Nodes();
    std::map<const Engine::GameObject*, size_t> index;
    std::map<const DebugNode*, size_t> nodeIndex;
    for (size_t i = 0; i < nodes.size(); ++i) {
        index[nodes[i]->gameObject()] = i;
        nodeIndex[nodes[i]] = i;
    }
    for (DebugNode* node : nodes) {
        NodeState s;
        s.name = node->gameObject()->name;
        s.position = node->transform()->localPosition();
        s.isSpawn = node->isSpawn;
        s.editMode = node->editMode;
        s.radius = node->autoSelectionRadius;
        s.state = node->state();
        s.markerShown = node->image ? node->image->gameObject()->activeSelf() : true;
        if (const auto* record = node->GetComponent<WaypointRecord>()) {
            s.activeInGame = record->activeInGame;
            s.source = record->source;
        }
        for (const auto& ref : node->nodes)
            if (auto it = nodeIndex.find(ref.Get()); it != nodeIndex.end())
                s.nodes.push_back(it->second);
        state.nodes.push_back(std::move(s));
    }
    if (const Map::WPManager* manager = _manager.Get())
        state.saved = CaptureLinks(manager->links, index);
    if (const Map::DebugLinks* links = _links.Get())
        state.working = CaptureLinks(links->links, index);
    return state;
}

// Runs the edit and records an undo step only if the captured State differs afterwards, so a
// command without effect returns false and leaves the network unmarked as changed. Nothing runs
// before a network is loaded, which is why many commands use _links inside their lambda without
// checking it.
template <class F>
bool RoadEditor::Change(F&& change) {
    if (!_loaded)
        return false;
    State before = Capture();
    std::forward<F>(change)();
    if (Capture() == before)
        return false;
    _undo.push_back(std::move(before));
    if (_undo.size() > kUndoLimit)
        _undo.erase(_undo.begin());
    _dirty = true;
    return true;
}

// Wraps a tool that may rewrite the working list. If A -> B was one-way and the tool leaves B - A
// as two-way, the road ends as A -> B one-way again. The ends are restored along with the
// direction, because a one-way road runs from node1 to node2.
template <class F>
bool RoadEditor::Regenerate(F&& change) {
    return Change([&] {
        // A copy is needed, as the tool changes the very list that the old directions are read
        // from.
        const std::vector<Link> before = _links->links;
        change();
        // The tools make every road two-way; a road the designer made one-way stays one-way.
        for (Link& link : _links->links)
            for (const Link& old : before)
                if (old.dir == Link::Direction::UNI && Joins(old, link.node1.Get(), link.node2.Get())) {
                    link.node1 = old.node1;
                    link.node2 = old.node2;
                    link.dir = old.dir;
                    break;
                }
    });
}

// Goes back one step; there is no redo. The selection is lost in the rebuild, and the network
// counts as changed even if it now equals the file.
bool RoadEditor::Undo() {
    if (_undo.empty())
        return false;
    State state = std::move(_undo.back());
    _undo.pop_back();
    Rebuild(state);
    _dirty = true;
    return true;
}

// ---- selection -------------------------------------------------------------------------

void RoadEditor::Select(DebugNode* node, bool addToSelection) {
    // Selecting runs through Change because drawing the selection can link waypoints in edit mode.
    // A selection that alters no captured value adds no undo step, since the selection itself is
    // not captured.
    Change([&] {
        if (!addToSelection)
            _selection.clear();
        if (!node)
            return;
        const bool known = std::any_of(_selection.begin(), _selection.end(),
                                       [&](const auto& go) { return go == node->gameObject(); });
        if (!known)
            _selection.emplace_back(node->gameObject());
        // The view draws the selected waypoints: a second one joins the first in edit mode.
        node->OnDrawGizmosSelected();
    });
}

void RoadEditor::ClearSelection() {
    _selection.clear();
}

// Skips objects that have since been destroyed, so the result can be shorter than _selection.
std::vector<DebugNode*> RoadEditor::Selection() const {
    std::vector<DebugNode*> out;
    for (const auto& go : _selection)
        if (go)
            if (auto* node = go->GetComponent<DebugNode>())
                out.push_back(node);
    return out;
}

DebugNode* RoadEditor::FirstSelected() const {
    return DebugNode::GetFirstSelected();
}

// ---- commands --------------------------------------------------------------------------

bool RoadEditor::LinkByHand(DebugNode* from, DebugNode* to) {
    return from && to && Change([&] { from->AddLink(to); });
}

bool RoadEditor::Unlink(DebugNode* a, DebugNode* b) {
    // Each waypoint keeps its own list of neighbours, so both ends are told to let go of the
    // other.
    return a && b && Change([&] {
               a->RemoveLink(b);
               b->RemoveLink(a);
           });
}

bool RoadEditor::SetEditMode(DebugNode* node, bool on) {
    return node && Change([&] { node->editMode = on; });
}

bool RoadEditor::SetRadius(DebugNode* node, int radius) {
    return node && Change([&] {
               // A negative radius becomes 0 before OnValidate runs.
               node->autoSelectionRadius = std::max(0, radius);
               node->OnValidate();
           });
}

bool RoadEditor::AddNearestLinks() {
    DebugNode* first = FirstSelected();
    return first && Change([&] { first->AddNearestLinks(); });
}

bool RoadEditor::UpdateLinks() {
    DebugNode* first = FirstSelected();
    // Regenerate rather than Change, so that one-way roads keep their direction when the working
    // list is altered.
    return first && Regenerate([&] { first->UpdateLinks(); });
}

bool RoadEditor::HighlightLinks() {
    DebugNode* first = FirstSelected();
    return first && Change([&] { first->HighlightLinks(); });
}

bool RoadEditor::ResetHighlight() {
    DebugNode* first = FirstSelected();
    return first && Change([&] { first->ResetHighlight(); });
}

bool RoadEditor::ToggleSelectionRadius() {
    DebugNode* first = FirstSelected();
    if (!first)
        return false;
    first->ToggleSelectionRadius();  // a view setting, not part of the network
    return true;
}

bool RoadEditor::SaveLinks() {
    return Change([&] { _links->SaveLinks(); });
}

bool RoadEditor::RestoreSavedLinks() {
    return Change([&] { _links->RestoreSavedLinks(); });
}

bool RoadEditor::UpdateChildrenNodeLinks() {
    return Change([&] { _links->UpdateChildrenNodeLinks(); });
}

bool RoadEditor::UpdateLinksFromChildren() {
    return Regenerate([&] { _links->UpdateLinksFromChildren(); });
}

bool RoadEditor::RemoveBrokenLinks() {
    return Regenerate([&] { _links->RemoveBrokenLinksFromChildren(); });
}

bool RoadEditor::InitEmptyLinks() {
    return Regenerate([&] { _links->InitEmptyLinks(); });
}

bool RoadEditor::ToggleDebug() {
    return Change([&] { _links->ToggleDebug(); });
}

// The counter rises with each try and starts again at a load. If the file already has WP_New1, the
// first new name is WP_New2; a name freed by a deletion is not handed out again in the meantime.
std::string RoadEditor::NewName() {
    for (;;) {
        std::string name = "WP_New" + std::to_string(++_newNames);
        if (!FindNode(name))
            return name;
    }
}

// Returns null when nothing is open or the name is taken. An empty name asks for a generated one.
// The position is flattened to z = 0, and the marker is shown or hidden to match the first
// existing waypoint.
DebugNode* RoadEditor::AddWaypoint(const Engine::Vector3& position, std::string name) {
    if (!_loaded)
        return nullptr;
    if (name.empty())
        name = NewName();
    if (FindNode(name))
        return nullptr;
    DebugNode* made = nullptr;
    Change([&] {
        NodeState s;
        s.name = name;
        s.position = {position.x, position.y, 0.0f};
        s.markerShown = !Nodes().empty() ? Nodes().front()->image->gameObject()->activeSelf() : true;
        s.source = Json::object();
        made = MakeNode(s);
    });
    return made;
}

bool RoadEditor::MoveWaypoint(DebugNode* node, const Engine::Vector3& position) {
    return node && Change([&] { node->transform()->SetLocalPosition({position.x, position.y, 0.0f}); });
}

// Roads refer to the object and not to its name, so they need no change here; SaveText writes the
// new name at their ends. Renaming a waypoint to the name it already has returns false.
bool RoadEditor::RenameWaypoint(DebugNode* node, const std::string& name) {
    if (!node || name.empty() || FindNode(name))
        return false;
    return Change([&] {
        node->gameObject()->name = name;
        node->OnValidate();
    });
}

bool RoadEditor::DeleteWaypoint(DebugNode* node) {
    if (!node)
        return false;
    // The waypoint is taken out of both road lists, the neighbours' lists and the selection while
    // it still exists, because those steps compare with it or pass it on. Destroying it comes
    // last, and the caller's pointer is dead afterwards.
    return Change([&] {
        Engine::GameObject* go = node->gameObject();
        auto touches = [&](const Link& l) { return l.node1 == go || l.node2 == go; };
        std::erase_if(_manager->links, touches);
        std::erase_if(_links->links, touches);
        for (DebugNode* other : Nodes())
            other->RemoveLink(node);
        std::erase_if(_selection, [&](const auto& s) { return s == go; });
        Engine::Object::DestroyImmediate(go);
    });
}

// The index counts in the working list. It is checked before Change, as the lambda uses it without
// a test.
bool RoadEditor::ToggleDirection(size_t link) {
    if (!_links || link >= _links->links.size())
        return false;
    return Change([&] {
        Link& l = _links->links[link];
        l.dir = l.dir == Link::Direction::BI ? Link::Direction::UNI : Link::Direction::BI;
        // The saved list may hold the same road with its ends the other way round. Copying only
        // the direction would then turn a one-way A -> B into B -> A, so the ends are copied too.
        for (Link& s : _manager->links)
            if (Joins(s, l.node1.Get(), l.node2.Get())) {
                s.node1 = l.node1;
                s.node2 = l.node2;
                s.dir = l.dir;
            }
    });
}

// Swaps the ends in both lists. For a one-way road this turns the direction of travel; for a
// two-way road it changes only the order in which the ends are stored.
bool RoadEditor::ReverseLink(size_t link) {
    if (!_links || link >= _links->links.size())
        return false;
    return Change([&] {
        Link& l = _links->links[link];
        for (Link& s : _manager->links)
            if (Joins(s, l.node1.Get(), l.node2.Get()))
                std::swap(s.node1, s.node2);
        std::swap(l.node1, l.node2);
    });
}

bool RoadEditor::MarkSpawnRoad(size_t link) {
    if (!_links || link >= _links->links.size())
        return false;
    // At most one pair of waypoints carries the spawn road, so marking one clears the flag on the
    // other roads in both lists. The waypoints' flags are set from the same two ends, matching
    // what LoadText derives from a file.
    return Change([&] {
        const Engine::GameObject* a = _links->links[link].node1.Get();
        const Engine::GameObject* b = _links->links[link].node2.Get();
        for (Link& l : _links->links)
            l.isSpawn = Joins(l, a, b);
        for (Link& l : _manager->links)
            l.isSpawn = Joins(l, a, b);
        for (DebugNode* node : Nodes())
            node->isSpawn = node->gameObject() == a || node->gameObject() == b;
    });
}

// ---- what the game would build ---------------------------------------------------------

Map::RoadNetworkContent::Data RoadEditor::ToData() const {
    Map::RoadNetworkContent::Data data;
    std::map<const Engine::GameObject*, size_t> index;
    for (DebugNode* node : Nodes()) {
        // The size before the push is the index the waypoint is about to get, and the roads below
        // refer to it by that number.
        index[node->gameObject()] = data.waypoints.size();
        data.waypoints.push_back(
            {node->gameObject()->name, Engine::Vector2(node->transform()->position()), ActiveInGame(node)});
    }
    if (const Map::WPManager* manager = _manager.Get())
        for (const LinkState& l : CaptureLinks(manager->links, index))
            data.links.push_back({l.node1, l.node2, l.dir, l.isSpawn});
    data.districts = _districts;
    return data;
}

// Builds the network anew on each call, so the latest edits are included. It lives in a scene of
// its own, apart from the objects being edited. The previous preview is destroyed first, so a
// manager returned earlier must not be used after another call.
Map::WPManager* RoadEditor::PreviewManager() {
    if (!_loaded)
        return nullptr;
    _preview.reset();
    _preview = std::make_unique<Engine::Scene>(_scene.runtime(), "RoutePreview");
    _previewManager = Map::RoadNetworkContent::Build(ToData(), *_preview);
    return _previewManager.Get();
}

std::optional<std::vector<Engine::Vector3>> RoadEditor::RoutePreview(const Engine::Vector3& from,
                                                                     const Engine::Vector3& to) {
    Map::WPManager* wp = PreviewManager();
    if (!wp)
        return std::nullopt;
    // Moves a free point onto the nearest road. Of two equally near roads the first one wins,
    // because only a strictly smaller distance replaces the best. Without any edges there is no
    // result, and the route is nullopt.
    auto snap = [&](const Engine::Vector3& p) -> std::optional<Map::PathPoint> {
        const Map::Edge* best = nullptr;
        float bestDistance = 0.0f, bestT = 0.0f;
        for (const Map::Edge* e : wp->graph().GetEdges()) {
            float t = 0.0f;
            const float d = DistanceToSegment(p, e->startNode->GetPosition(), e->endNode->GetPosition(), t);
            if (!best || d < bestDistance) {
                best = e;
                bestDistance = d;
                bestT = t;
            }
        }
        if (!best)
            return std::nullopt;
        const Engine::Vector3 a = best->startNode->GetPosition();
        const Engine::Vector3 point = a + (best->endNode->GetPosition() - a) * bestT;
        return Map::PathPoint(point, best->endNode->Id(), best->Id);
    };
    auto start = snap(from);
    auto target = snap(to);
    if (!start || !target)
        return std::nullopt;
    auto route = wp->EvaluatePath(*start, *target);
    if (!route)
        return std::nullopt;
    // The line begins at the snapped start on the road, not at the point the caller gave.
    std::vector<Engine::Vector3> points{start->point};
    for (const Map::PathPoint& p : *route)
        points.push_back(p.point);
    return points;
}

std::vector<std::string> RoadEditor::UnreachableRoads() {
    if (!_loaded)
        return {"(editor): nothing is open"};
    // The same rule the game's loader warns with, on what the game would build.
    const Map::RoadNetworkContent::Data data = ToData();
    const auto links = Map::RoadNetworkContent::UnreachableLinks(data);
    // No value means that no spawn road exists, which is different from an empty list, where no
    // road is unreachable. The message is returned in the same list as the road names would be.
    if (!links)
        return {"links: there is no spawn road, so there is no base to drive from"};
    std::vector<std::string> out;
    for (size_t i : *links) {
        const auto& road = data.links[i];
        const std::string& a = data.waypoints[road.node1].name;
        const std::string& b = data.waypoints[road.node2].name;
        out.push_back(a + " -> " + b);
        // A two-way road is listed once for each direction: "A -> B" and then "B -> A". A one-way
        // road gives a single line, from node1 to node2.
        if (road.dir == Map::Link::Direction::BI)
            out.push_back(b + " -> " + a);
    }
    return out;
}

}  // namespace Olvan::Editor
