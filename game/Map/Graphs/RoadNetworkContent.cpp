/*
 * Turns a road network document into checked data, and checked data into scene objects. Parse and
 * LoadFile both end in ReadNetwork, which reads waypoints, then links, then districts into one
 * Data, because links are resolved through the name table that the waypoints fill. Problems gather
 * in one shared list, so a single pass can report many of them, and any error withholds the data.
 * Build expects data that passed these checks and creates the manager and its waypoint objects
 * while waking is held back, so the manager finds waypoints and links complete.
 */
#include "game/Map/Graphs/RoadNetworkContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/Core/Runtime.h"
#include "engine/Log/Log.h"
#include "engine/Resources/ContentReader.h"
#include "game/Map/Graphs/DebugNode.h"
#include "game/Map/Graphs/RoadNetworkView.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Map {

namespace {

using Json = nlohmann::json;

using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;
using Problems = Engine::ContentProblems;

// The road network's own wording of a file it cannot use, with the parser's detail of a typo.
constexpr Engine::ContentDocumentWording kRoadNetworkWording{.unreadable = "(file): cannot be read at ",
                                                             .tooDeep = "(document): is nested deeper than ",
                                                             .notJson = "(document): is not valid JSON",
                                                             .parserDetail = true};

// Gives ReadLinks the file's word for each direction. Any value other than UNI answers "BI", so a
// third direction would need its own case here.
std::string_view RoadDirectionName(Link::Direction dir) {
    return dir == Link::Direction::UNI ? "UNI" : "BI";
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string Indexed(std::string_view list, size_t i) {
    return ContentProblems::Indexed(list, i);
}

// [x, y] with finite numbers.
std::optional<Engine::Vector2> ReadPoint(const Json& value, const std::string& field, Problems& problems) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        problems.Error(field, "must be [x, y] with two numbers");
        return std::nullopt;
    }
    // The range is tested on doubles, before narrowing to float, so the check sees the number as
    // the file gave it. The message below spells the limit out, so the two must change together.
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    // World positions are floats; anything beyond that range is a typo, not a place.
    constexpr double kLimit = 1.0e6;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLimit || std::fabs(y) > kLimit) {
        problems.Error(field, "coordinates must be finite and within +-1000000");
        return std::nullopt;
    }
    return Engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
}

// The outline's signed area (the shoelace sum), positive when the points go anticlockwise;
// summed in doubles so an outline far from the origin keeps its small area.
double ShoelaceArea(const std::vector<Engine::Vector2>& polygon) {
    // Each edge adds a cross product, and the modulo joins the last point back to the first. For
    // (0,0), (1,0), (0,1) the terms are 0, 1 and 0, so the area is 0.5; the same points in reverse
    // order give -0.5.
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Engine::Vector2& a = polygon[i];
        const Engine::Vector2& b = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2.0;
}

// Square world units; a road is about a unit wide, so anything smaller is a slip of the hand.
constexpr double kMinDistrictArea = 0.01;

// Fills data.waypoints and maps each name to its index there. A name is registered even when the
// rest of its waypoint is broken, so links that use it do not draw a second, misleading error
// about an unknown waypoint.
void ReadWaypoints(const ContentReader& doc, RoadNetworkContent::Data& data,
                   std::unordered_map<std::string, size_t>& byName, Problems& problems) {
    const Json* list =
        doc.List("waypoints", ContentRule().Required().Problem("must be an array of waypoints"));
    if (!list)
        return;
    if (list->empty())
        doc.Error("waypoints", "the network has no waypoints");
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader w = doc.Item("waypoints", *list, i);
        if (!w.IsObject()) {
            w.ErrorHere("waypoints", "must be an object with \"name\" and \"position\"");
            continue;
        }
        RoadNetworkContent::Waypoint wp;
        // ok collects the outcome of every field instead of leaving at the first problem, so one
        // load can report a bad name and a bad position together.
        bool ok = w.String("name", wp.name, ContentRule().Required().NonEmpty().MissingAsWrong());
        if (const Json* pos = w.Find("position"); !pos) {
            w.Error("position", "missing");
            ok = false;
        } else if (auto p = ReadPoint(*pos, w.Field("position"), problems)) {
            wp.position = *p;
        } else {
            ok = false;
        }
        ok &= w.Bool("active", wp.active);
        if (!wp.name.empty()) {
            // The index is that of the entry pushed at the end of this pass. On a duplicate,
            // try_emplace leaves the first owner in place, so links keep resolving to the earlier
            // waypoint.
            auto [known, inserted] = byName.try_emplace(wp.name, data.waypoints.size());
            if (!inserted) {
                w.Error("name",
                        Quoted(wp.name) + " is already the name of " +
                            Indexed("waypoints",
                                    data.waypoints[known->second].name == wp.name ? known->second : i));
                ok = false;
            }
        }
        // Keep a placeholder for a broken waypoint so later indices still line up.
        data.waypoints.push_back(ok ? wp : RoadNetworkContent::Waypoint{});
    }
}

// Resolves each link's two names to waypoint indices and keeps only links that pass the checks. It
// needs byName and data.waypoints already filled, since it reads both the indices and the active
// flags.
void ReadLinks(const ContentReader& doc, RoadNetworkContent::Data& data,
               const std::unordered_map<std::string, size_t>& byName) {
    const Json* list = doc.List("links", ContentRule().Required().Problem("must be an array of links"));
    if (!list)
        return;
    std::vector<size_t> spawnLinks;
    std::map<std::pair<size_t, size_t>, size_t> linkOfPair;
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader l = doc.Item("links", *list, i);
        if (!l.IsObject()) {
            l.ErrorHere("links", "must be an object with \"node1\" and \"node2\"");
            continue;
        }
        RoadNetworkContent::Road road;
        bool ok = true;
        // Reads one end of the link. The index is written only when the name is known; otherwise
        // the problem is reported, ok is cleared and the index keeps its default of 0.
        auto end = [&](const char* key, size_t& out) {
            std::string name;
            if (!l.String(
                    key, name,
                    ContentRule().Required().MissingAsWrong().Problem("must be the name of a waypoint"))) {
                ok = false;
                return;
            }
            auto known = byName.find(name);
            if (known == byName.end()) {
                l.Error(key, "names no waypoint of this file: " + Quoted(name));
                ok = false;
                return;
            }
            out = known->second;
        };
        end("node1", road.node1);
        end("node2", road.node2);
        // The ok test matters: two unknown names leave both indices at 0, which would otherwise be
        // reported as waypoint 0 joined to itself.
        if (ok && road.node1 == road.node2) {
            l.ErrorHere("links", "joins waypoint " + Quoted(data.waypoints[road.node1].name) + " to itself");
            ok = false;
        }
        ok &= l.Enum(
            "dir", road.dir, {Link::Direction::BI, Link::Direction::UNI}, RoadDirectionName,
            ContentRule().Problem("must be \"BI\" (two-way) or \"UNI\" (one-way from node1 to node2)"));
        ok &= l.Bool("isSpawn", road.isSpawn);
        // Broken links leave before the pair is recorded, so they cannot make a later, correct
        // link between the same waypoints look like a duplicate.
        if (!ok)
            continue;
        // One road per pair of waypoints, whatever its direction: a second one would double
        // the graph's edges between them, and the editor keeps one link per pair.
        const auto pair = std::minmax(road.node1, road.node2);
        if (auto [first, added] = linkOfPair.try_emplace(pair, i); !added) {
            l.ErrorHere("links", "joins " + Quoted(data.waypoints[road.node1].name) + " and " +
                                     Quoted(data.waypoints[road.node2].name) + " like " +
                                     Indexed("links", first->second) + "; one link per pair of waypoints");
            continue;
        }
        // A placeholder waypoint counts as active by default, so a spawn road on a broken waypoint
        // does not add this error to the one already reported.
        if (road.isSpawn) {
            if (!data.waypoints[road.node1].active || !data.waypoints[road.node2].active)
                l.Error("isSpawn", "the spawn road must join two active waypoints");
            spawnLinks.push_back(i);
        }
        data.links.push_back(road);
    }
    if (spawnLinks.empty()) {
        doc.Error("links", "no link has \"isSpawn\": true; the vehicles' base needs a spawn road");
    } else if (spawnLinks.size() > 1) {
        doc.Warning("links", std::to_string(spawnLinks.size()) + " links are spawn roads; the last one, " +
                                 Indexed("links", spawnLinks.back()) + ", is used");
    }
}

// Accepts each district type at most once but does not demand all four, so code using the loaded
// data must be ready for FindDistrict to answer null.
void ReadDistricts(const ContentReader& doc, RoadNetworkContent::Data& data, Problems& problems) {
    const Json* list =
        doc.List("districts", ContentRule().Required().Problem("must be an array of districts"));
    if (!list)
        return;
    // Holds the position of the first district of each type, with SIZE_MAX meaning none yet. It is
    // indexed by the enum's numeric value, so every type must stay below 5 or this size has to
    // grow.
    std::vector<size_t> seen(5, SIZE_MAX);
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader d = doc.Item("districts", *list, i);
        const std::string& field = d.path();
        if (!d.IsObject()) {
            d.ErrorHere("districts", "must be an object with \"type\" and \"polygon\"");
            continue;
        }
        RoadNetworkContent::District district;
        bool ok = true;
        if (!d.Enum("type", district.type,
                    {Districts::DistrictType::FIRST, Districts::DistrictType::SECOND,
                     Districts::DistrictType::THIRD, Districts::DistrictType::FOURTH},
                    RoadNetworkContent::DistrictName, ContentRule().Required().Quoted().MissingAsWrong())) {
            ok = false;
        } else {
            size_t& first = seen[static_cast<size_t>(district.type)];
            if (first != SIZE_MAX) {
                d.Error("type", Quoted(RoadNetworkContent::DistrictName(district.type)) +
                                    " is already the type of " + Indexed("districts", first));
                ok = false;
            } else {
                first = i;
            }
        }
        const Json* polygon =
            d.List("polygon",
                   ContentRule().Required().MissingAsWrong().Problem("must be an array of [x, y] points"));
        if (!polygon) {
            ok = false;
        } else {
            if (polygon->size() < 3) {
                d.Error("polygon",
                        "has " + std::to_string(polygon->size()) + " points; an outline needs at least 3");
                ok = false;
            }
            // Every point is read even after one fails, so all bad coordinates are reported with
            // their own index, such as polygon[2].
            for (size_t p = 0; p < polygon->size(); ++p) {
                if (auto point =
                        ReadPoint((*polygon)[p], field + ".polygon[" + std::to_string(p) + "]", problems))
                    district.polygon.push_back(*point);
                else
                    ok = false;
            }
            // An outline with no inside holds no road, so the district could be bought and
            // never give an order.
            if (ok && polygon->size() >= 3 &&
                !(std::fabs(ShoelaceArea(district.polygon)) > kMinDistrictArea)) {
                d.Error("polygon", "encloses no area: its points lie on one line");
                ok = false;
            }
        }
        if (ok)
            data.districts.push_back(std::move(district));
    }
}

// One line for the whole network: a district cut off by one missing link has dozens of roads.
void WarnUnreachable(const RoadNetworkContent::Data& data, Problems& problems) {
    const auto unreachable = RoadNetworkContent::UnreachableLinks(data);
    if (!unreachable || unreachable->empty())
        return;
    constexpr size_t kNamed = 5;
    std::string list;
    for (size_t i = 0; i < unreachable->size() && i < kNamed; ++i) {
        const RoadNetworkContent::Road& road = data.links[(*unreachable)[i]];
        list += (i ? ", " : "") + Indexed("links", (*unreachable)[i]) + " (" +
                data.waypoints[road.node1].name + " -> " + data.waypoints[road.node2].name + ")";
    }
    if (unreachable->size() > kNamed)
        list += " and " + std::to_string(unreachable->size() - kNamed) + " more";
    problems.Warning("links", std::to_string(unreachable->size()) +
                                  (unreachable->size() == 1 ? " road" : " roads") +
                                  " cannot be reached from the spawn road, so vehicles sent there "
                                  "drive off the road: " +
                                  list);
}

}  // namespace

// Walks the open roads from the spawn road and lists those the walk cannot enter. Take a two-way
// spawn link 0 between waypoints 0 and 1, a one-way link 1 from 1 to 2 and a one-way link 2 from 3
// to 2: the walk reaches 0, 1 and 2 but not 3, so the answer is {2}. All links must hold valid
// waypoint indices, as they are used unchecked.
std::optional<std::vector<size_t>> RoadNetworkContent::UnreachableLinks(const Data& data) {
    auto open = [&](const Road& road) {
        return data.waypoints[road.node1].active && data.waypoints[road.node2].active;
    };
    // The game's base is on the last open spawn road; a vehicle leaves it towards node2, or
    // either way when the road is two-way.
    const Road* spawn = nullptr;
    for (const Road& road : data.links)
        if (road.isSpawn && open(road))
            spawn = &road;
    if (!spawn)
        return std::nullopt;
    // For each waypoint, the waypoints one can drive to directly. A two-way road is entered in
    // both lists, a one-way road only in that of node1.
    std::vector<std::vector<size_t>> next(data.waypoints.size());
    for (const Road& road : data.links) {
        if (!open(road))
            continue;
        next[road.node1].push_back(road.node2);
        if (road.dir == Link::Direction::BI)
            next[road.node2].push_back(road.node1);
    }
    std::vector<bool> reached(data.waypoints.size(), false);
    std::vector<size_t> pending{spawn->node2};
    if (spawn->dir == Link::Direction::BI)
        pending.push_back(spawn->node1);
    // A waypoint may be waiting more than once, but the reached test expands it a single time,
    // which also ends the walk on circular roads. The order of visits does not affect the result.
    while (!pending.empty()) {
        const size_t n = pending.back();
        pending.pop_back();
        if (reached[n])
            continue;
        reached[n] = true;
        for (size_t to : next[n])
            pending.push_back(to);
    }
    // A two-way road is reached from either end; a one-way road only at its start.
    std::vector<size_t> out;
    for (size_t i = 0; i < data.links.size(); ++i) {
        const Road& road = data.links[i];
        if (open(road) && !reached[road.node1] && !(road.dir == Link::Direction::BI && reached[road.node2]))
            out.push_back(i);
    }
    return out;
}

// The pointer leads into the districts vector, so it holds only until that vector is changed or
// destroyed. Null means there is no district of this type.
const RoadNetworkContent::District* RoadNetworkContent::Data::FindDistrict(
    Districts::DistrictType type) const {
    for (const District& d : districts)
        if (d.type == type)
            return &d;
    return nullptr;
}

// These names are both the spelling used in the file and the text in messages, so changing one
// changes the file format. A value outside the enum answers "?".
std::string_view RoadNetworkContent::DistrictName(Districts::DistrictType type) {
    switch (type) {
        case Districts::DistrictType::FIRST:
            return "FIRST";
        case Districts::DistrictType::SECOND:
            return "SECOND";
        case Districts::DistrictType::THIRD:
            return "THIRD";
        case Districts::DistrictType::FOURTH:
            return "FOURTH";
    }
    return "?";
}

// Compares against DistrictName, so the two directions cannot drift apart. The match is exact,
// including case, and a new type must also be added to this list.
std::optional<Districts::DistrictType> RoadNetworkContent::ParseDistrictName(std::string_view name) {
    for (auto type : {Districts::DistrictType::FIRST, Districts::DistrictType::SECOND,
                      Districts::DistrictType::THIRD, Districts::DistrictType::FOURTH})
        if (DistrictName(type) == name)
            return type;
    return std::nullopt;
}

namespace {

// Runs the three readers over a parsed document. Without a document the result carries only the
// problems that parsing left behind.
RoadNetworkContent::LoadResult ReadNetwork(const std::optional<Json>& doc, Problems& problems) {
    RoadNetworkContent::LoadResult result;
    if (doc) {
        const ContentReader r(*doc, problems);
        if (!r.IsObject()) {
            r.ErrorHere("(document)", "must be an object with \"waypoints\", \"links\" and \"districts\"");
        } else {
            RoadNetworkContent::Data data;
            std::unordered_map<std::string, size_t> byName;
            ReadWaypoints(r, data, byName, problems);
            ReadLinks(r, data, byName);
            ReadDistricts(r, data, problems);
            // The warning names links by their index in data.links, which matches the file only
            // while no link was skipped; waiting for an error-free read keeps those numbers right.
            if (problems.errors.empty())
                WarnUnreachable(data, problems);
            if (problems.errors.empty())
                result.data = std::move(data);
        }
    }
    result.errors = std::move(problems.errors);
    result.warnings = std::move(problems.warnings);
    return result;
}

}  // namespace

RoadNetworkContent::LoadResult RoadNetworkContent::Parse(std::string_view text, std::string_view file) {
    Problems problems(file);
    // Parsing writes into the same problems object before ReadNetwork runs, so a syntax error
    // reaches the result even though there is no document to read.
    return ReadNetwork(ContentReader::ParseDocument(text, problems, kRoadNetworkWording), problems);
}

// Shares ReadNetwork with Parse, so a file and a text meet the same rules. Messages carry the file
// name without its folder, and the logged lines also stay in the result for the caller.
RoadNetworkContent::LoadResult RoadNetworkContent::LoadFile(const std::filesystem::path& path) {
    Problems problems(path.filename().string());
    LoadResult result =
        ReadNetwork(ContentReader::LoadDocumentAt(path, problems, kRoadNetworkWording), problems);
    for (const auto& e : result.errors)
        Engine::Log::Error(e);
    for (const auto& w : result.warnings)
        Engine::Log::Warning(w);
    return result;
}

// Expects data whose road indices fit its waypoints, as Parse delivers it. Every step between
// HoldWake and ReleaseWake has to stay there, because WPManager::Init reads the child objects and
// links just once.
WPManager* RoadNetworkContent::Build(const Data& data, Engine::Scene& scene, Engine::Transform* parent) {
    // Everything is in place before the manager wakes and builds its graph.
    Engine::Runtime& runtime = scene.runtime();
    runtime.HoldWake();
    Engine::GameObject* root = scene.CreateGameObject("WPManager", parent);
    auto* manager = root->AddComponent<WPManager>();
    root->AddComponent<RoadNetworkView>();

    // The spawn flag belongs to roads in the data but to nodes in the scene, so both ends of every
    // spawn road are marked before the nodes are made.
    std::vector<bool> onSpawnRoad(data.waypoints.size(), false);
    for (const Road& road : data.links)
        if (road.isSpawn)
            onSpawnRoad[road.node1] = onSpawnRoad[road.node2] = true;

    std::vector<Engine::GameObject*> objects;
    objects.reserve(data.waypoints.size());
    for (size_t i = 0; i < data.waypoints.size(); ++i) {
        const Waypoint& w = data.waypoints[i];
        Engine::GameObject* go = scene.CreateGameObject(w.name, root->transform());
        go->transform()->SetLocalPosition({w.position.x, w.position.y, 0.0f});
        auto* node = go->AddComponent<DebugNode>();
        node->isSpawn = onSpawnRoad[i];
        // A closed waypoint still gets its object, which keeps objects[i] in step with waypoint i
        // so the links' indices stay correct.
        if (!w.active)
            go->SetActive(false);
        objects.push_back(go);
    }
    std::vector<Link> links;
    links.reserve(data.links.size());
    for (const Road& road : data.links)
        links.push_back(Link{objects.at(road.node1), objects.at(road.node2), road.dir, road.isSpawn});
    manager->SetLinks(std::move(links));
    runtime.ReleaseWake();
    return manager;
}

}  // namespace Olvan::Map
