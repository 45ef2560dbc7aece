/*
 * Checks how RoadNetworkContent turns road network JSON into data, errors and warnings, and that
 * the city's own file makes a graph vehicles can drive. Most tests start from the small valid text
 * kValid, change a piece of it with Replace(), and hand the result to Parse(). Errors mean there
 * is no data, while warnings leave the network usable. The last test takes the longer path:
 * LoadFile() reads the city, Build() turns it into a WPManager in a scene, and the manager's graph
 * is then asked for districts and routes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Olvan::Map;
using Olvan::Map::Districts::DistrictType;

namespace {

// A small valid network that each case below breaks in one place.
constexpr const char* kValid = R"({
  "waypoints": [
    {"name": "a", "position": [0, 0]},
    {"name": "b", "position": [4, 0]},
    {"name": "c", "position": [4, 4], "active": false}
  ],
  "links": [
    {"node1": "a", "node2": "b", "dir": "BI", "isSpawn": true},
    {"node1": "b", "node2": "c", "dir": "UNI"}
  ],
  "districts": [
    {"type": "FIRST", "polygon": [[-1, -1], [5, -1], [5, 5]]}
  ]
})";

// Changes the first match only and returns a changed copy. If the pattern is absent the test is
// marked as failed and the text comes back as it was, so a case whose pattern no longer fits
// kValid cannot quietly test the unbroken file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(GraphsContent, ValidNetworkLoads) {
    const auto result = RoadNetworkContent::Parse(kValid);
    // The message is evaluated on failure only, and checks for an empty list because front() on
    // one is undefined.
    ASSERT_TRUE(result.data.has_value()) << (result.errors.empty() ? "" : result.errors.front());
    const auto& data = *result.data;
    ASSERT_EQ(data.waypoints.size(), 3u);
    EXPECT_EQ(data.waypoints[1].position, Engine::Vector2(4, 0));
    EXPECT_FALSE(data.waypoints[2].active);
    ASSERT_EQ(data.links.size(), 2u);
    EXPECT_TRUE(data.links[0].isSpawn);
    EXPECT_EQ(data.links[1].dir, Link::Direction::UNI);
    // Link ends are stored as positions in the waypoint list, not as names: "c" is the third
    // waypoint, so 2.
    EXPECT_EQ(data.links[1].node2, 2u);
    ASSERT_NE(data.FindDistrict(DistrictType::FIRST), nullptr);
    EXPECT_EQ(data.FindDistrict(DistrictType::SECOND), nullptr);
}

TEST(GraphsContent, EveryProblemIsNamedWithFileAndField) {
    // The name goes into the failure trace. The error is the beginning of the expected message, so
    // a case can leave out a tail such as the JSON parser's own words.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::string v = kValid;
    // Some cases need care to reach the intended check. Setting waypoints to 3 moves the old array
    // under the key "x", so the text remains valid JSON. The switched-off spawn case first takes
    // the flag from a-b and then puts it on b-c, so the file still has one spawn road and the
    // complaint is about c being inactive. The polygon (0,0), (2,2), (5,5), (1,1) has four points,
    // enough to pass the count and fail on its area. Links repeat a pair even when the direction
    // is reversed.
    const std::vector<Case> cases = {
        {"malformed JSON", "{ \"waypoints\": [", "RoadNetwork.json: (document): is not valid JSON: "},
        {"not an object", "[1, 2]", "RoadNetwork.json: (document): must be an object"},
        {"no waypoints", Replace(v, "\"waypoints\"", "\"points\""), "RoadNetwork.json: waypoints: missing"},
        {"waypoints of the wrong type", Replace(v, "\"waypoints\": [", "\"waypoints\": 3, \"x\": ["),
         "RoadNetwork.json: waypoints: must be an array of waypoints"},
        {"a waypoint without a name", Replace(v, "\"name\": \"a\", ", ""),
         "RoadNetwork.json: waypoints[0].name: must be a non-empty string"},
        {"a name twice", Replace(v, "\"name\": \"b\"", "\"name\": \"a\""),
         "RoadNetwork.json: waypoints[1].name: \"a\" is already the name of waypoints[0]"},
        {"a position of one number", Replace(v, "[4, 0]", "[4]"),
         "RoadNetwork.json: waypoints[1].position: must be [x, y] with two numbers"},
        {"a position as text", Replace(v, "[4, 0]", "[\"4\", 0]"),
         "RoadNetwork.json: waypoints[1].position: must be [x, y] with two numbers"},
        {"a position far away", Replace(v, "[4, 0]", "[4e300, 0]"),
         "RoadNetwork.json: waypoints[1].position: coordinates must be finite and within +-1000000"},
        {"active as text", Replace(v, "\"active\": false", "\"active\": \"no\""),
         "RoadNetwork.json: waypoints[2].active: must be true or false"},
        {"a link to a waypoint the file does not have", Replace(v, "\"node2\": \"c\"", "\"node2\": \"d\""),
         "RoadNetwork.json: links[1].node2: names no waypoint of this file: \"d\""},
        {"a link end as a number", Replace(v, "\"node1\": \"b\"", "\"node1\": 1"),
         "RoadNetwork.json: links[1].node1: must be the name of a waypoint"},
        {"a link to itself", Replace(v, "\"node2\": \"c\"", "\"node2\": \"b\""),
         "RoadNetwork.json: links[1]: joins waypoint \"b\" to itself"},
        {"an unknown direction", Replace(v, "\"UNI\"", "\"ONE_WAY\""),
         "RoadNetwork.json: links[1].dir: must be \"BI\" (two-way) or \"UNI\" (one-way from node1 to node2)"},
        {"no spawn link", Replace(v, ", \"isSpawn\": true", ""),
         "RoadNetwork.json: links: no link has \"isSpawn\": true; the vehicles' base needs a spawn road"},
        {"a spawn road to a switched-off waypoint",
         Replace(Replace(v, ", \"isSpawn\": true", ""), "\"dir\": \"UNI\"",
                 "\"dir\": \"UNI\", \"isSpawn\": true"),
         "RoadNetwork.json: links[1].isSpawn: the spawn road must join two active waypoints"},
        {"spawn flag as a number", Replace(v, "\"isSpawn\": true", "\"isSpawn\": 1"),
         "RoadNetwork.json: links[0].isSpawn: must be true or false"},
        {"no districts", Replace(v, "\"districts\"", "\"areas\""), "RoadNetwork.json: districts: missing"},
        {"an unknown district", Replace(v, "\"FIRST\"", "\"FIFTH\""),
         "RoadNetwork.json: districts[0].type: must be one of \"FIRST\", \"SECOND\", \"THIRD\", \"FOURTH\""},
        {"a district twice",
         Replace(v, "[[-1, -1], [5, -1], [5, 5]]}",
                 "[[-1, -1], [5, -1], [5, 5]]}, {\"type\": \"FIRST\", "
                 "\"polygon\": [[0, 0], [1, 0], [1, 1]]}"),
         "RoadNetwork.json: districts[1].type: \"FIRST\" is already the type of districts[0]"},
        {"a polygon of two points", Replace(v, "[[-1, -1], [5, -1], [5, 5]]", "[[-1, -1], [5, -1]]"),
         "RoadNetwork.json: districts[0].polygon: has 2 points; an outline needs at least 3"},
        {"a polygon on one line",
         Replace(v, "[[-1, -1], [5, -1], [5, 5]]", "[[0, 0], [2, 2], [5, 5], [1, 1]]"),
         "RoadNetwork.json: districts[0].polygon: encloses no area: its points lie on one line"},
        {"a polygon of one point thrice",
         Replace(v, "[[-1, -1], [5, -1], [5, 5]]", "[[3, 3], [3, 3], [3, 3]]"),
         "RoadNetwork.json: districts[0].polygon: encloses no area: its points lie on one line"},
        {"a link twice",
         Replace(v, "\"dir\": \"UNI\"}", "\"dir\": \"UNI\"}, {\"node1\": \"a\", \"node2\": \"b\"}"),
         "RoadNetwork.json: links[2]: joins \"a\" and \"b\" like links[0]; one link per pair of waypoints"},
        {"a link twice the other way round",
         Replace(v, "\"dir\": \"UNI\"}",
                 "\"dir\": \"UNI\"}, {\"node1\": \"c\", \"node2\": \"b\", \"dir\": \"UNI\"}"),
         "RoadNetwork.json: links[2]: joins \"c\" and \"b\" like links[1]; one link per pair of waypoints"},
        {"a polygon point of three numbers", Replace(v, "[5, 5]]", "[5, 5, 5]]"),
         "RoadNetwork.json: districts[0].polygon[2]: must be [x, y] with two numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RoadNetworkContent::Parse(c.text);
        EXPECT_FALSE(result.data.has_value());
        ASSERT_FALSE(result.errors.empty());
        bool found = false;
        // rfind with position 0 can match at the start only, so this asks whether the message
        // begins with the expected text. A match at any place in the list will do, since one
        // broken spot may lead to further errors.
        for (const auto& e : result.errors)
            found = found || e.rfind(c.error, 0) == 0;
        EXPECT_TRUE(found) << "first error: " << result.errors.front();
    }
}

TEST(GraphsContent, SeveralSpawnRoadsWarnThatTheLastIsUsed) {
    // The inner call adds a spawn link from b to d, and the outer one adds the waypoint d that it
    // names. With links[0] already marked, that makes two spawn roads, and the later one,
    // links[2], is used.
    const auto result = RoadNetworkContent::Parse(
        Replace(Replace(kValid, "\"dir\": \"UNI\"}",
                        "\"dir\": \"UNI\"}, {\"node1\": \"b\", \"node2\": \"d\", \"isSpawn\": true}"),
                "\"active\": false}", "\"active\": false}, {\"name\": \"d\", \"position\": [8, 0]}"));
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{
                  "RoadNetwork.json: links: 2 links are spawn roads; the last one, links[2], is used"});
}

// A vehicle sent to a road it cannot reach drives straight over the grass, so the loader warns
// once for the whole network; the network still loads.
TEST(GraphsContent, RoadsOutOfReachOfTheSpawnRoadAreWarnedAbout) {
    // The switched-off waypoint's road is closed, not out of reach.
    EXPECT_TRUE(RoadNetworkContent::Parse(kValid).warnings.empty());

    // Adds d and e without links, so each case below decides how the two are tied to the rest.
    const std::string island = Replace(kValid, "{\"name\": \"c\", \"position\": [4, 4], \"active\": false}",
                                       "{\"name\": \"c\", \"position\": [4, 4], \"active\": false},"
                                       "{\"name\": \"d\", \"position\": [8, 0]},"
                                       "{\"name\": \"e\", \"position\": [8, 4]}");
    struct Case {
        const char* name;
        std::string links;  // added after the valid file's links
        std::vector<std::string> warnings;
    };
    const std::string prefix = "RoadNetwork.json: links: ";
    const std::string offRoad =
        " cannot be reached from the spawn road, so vehicles sent there drive off the road: ";
    // Reach is followed outward from the spawn road a-b, along the allowed directions. With b>d
    // and d>e both new roads are reached, and it does not matter that no road leads back. With d>a
    // and e>d neither is, so both are named. A link without "dir" is two-way, and the d-e island
    // is reported as one road, not once per direction. Numbering starts at links[2] because kValid
    // already has two links.
    const std::vector<Case> cases = {
        {"a two-way island",
         R"({"node1": "d", "node2": "e"})",
         {prefix + "1 road" + offRoad + "links[2] (d -> e)"}},
        {"one-way roads that only lead away",
         R"({"node1": "b", "node2": "d", "dir": "UNI"}, {"node1": "d", "node2": "e", "dir": "UNI"})",
         {}},
        {"one-way roads that only lead in",
         R"({"node1": "d", "node2": "a", "dir": "UNI"}, {"node1": "e", "node2": "d", "dir": "UNI"})",
         {prefix + "2 roads" + offRoad + "links[2] (d -> a), links[3] (e -> d)"}},
        {"a two-way road out of a one-way street",
         R"({"node1": "a", "node2": "d", "dir": "UNI"}, {"node1": "d", "node2": "e"})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            RoadNetworkContent::Parse(Replace(island, "\"dir\": \"UNI\"}", "\"dir\": \"UNI\"}, " + c.links));
        ASSERT_TRUE(result.data.has_value()) << result.errors.front();
        EXPECT_EQ(result.warnings, c.warnings);
    }

    // A district cut off by one missing link has dozens of roads: the first few are named.
    std::string ring =
        R"({"waypoints": [{"name": "a", "position": [0, 0]}, {"name": "b", "position": [1, 0]})";
    std::string links = R"({"node1": "a", "node2": "b", "isSpawn": true})";
    // Makes a closed ring of eight roads with no link to a or b; the remainder turns the last one
    // back, from w7 to w0. The road starting at w0 is links[1], since links[0] is the spawn road.
    for (int i = 0; i < 8; ++i) {
        ring += ", {\"name\": \"w" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) + ", 5]}";
        links += ", {\"node1\": \"w" + std::to_string(i) + "\", \"node2\": \"w" +
                 std::to_string((i + 1) % 8) + "\"}";
    }
    ring += "], \"links\": [" + links + "], \"districts\": []}";
    const auto cutOff = RoadNetworkContent::Parse(ring);
    ASSERT_EQ(cutOff.warnings.size(), 1u);
    // Five of the eight roads are named and the other three are counted.
    EXPECT_EQ(cutOff.warnings[0], prefix + "8 roads" + offRoad +
                                      "links[1] (w0 -> w1), links[2] (w1 -> w2), links[3] (w2 -> w3), "
                                      "links[4] (w3 -> w4), links[5] (w4 -> w5) and 3 more");
}

TEST(GraphsContent, MissingFileIsAnErrorInTheLog) {
    Engine::LogCapture log;
    // LoadFile returns without data and also writes the error to the log. The message starts with
    // the bare file name, as messages from Parse do, and gives the full path at the end.
    const auto result = RoadNetworkContent::LoadFile("/nonexistent/RoadNetwork.json");
    EXPECT_FALSE(result.data.has_value());
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "RoadNetwork.json: (file): cannot be read at /nonexistent/RoadNetwork.json"});
}

TEST(GraphsContent, GarbageNeverCrashesTheLoader) {
    // Truncations and byte flips of a valid file: each answers data or errors, never throws.
    const std::string v = kValid;
    for (size_t cut = 0; cut < v.size(); cut += 7) {
        const auto r = RoadNetworkContent::Parse(v.substr(0, cut));
        // True when exactly one side holds: data without errors, or errors without data. Both
        // together or neither would fail, and an exception from Parse would fail the test as well.
        EXPECT_TRUE(r.data.has_value() != !r.errors.empty());
    }
    for (size_t i = 0; i < v.size(); i += 3) {
        std::string t = v;
        // XOR with a value other than zero changes the byte each time; a space (0x20), for
        // instance, becomes "z" (0x7A). Some changed texts may still be valid networks, so either
        // outcome is accepted.
        t[i] = static_cast<char>(t[i] ^ 0x5A);
        const auto r = RoadNetworkContent::Parse(t);
        EXPECT_TRUE(r.data.has_value() != !r.errors.empty());
    }
}

// The city that ships: loads cleanly, has the size and shape the game expects, and every road
// can be driven to from every other road.
TEST(GraphsContent, ShippedCityIsCompleteAndConnected) {
    const std::filesystem::path path =
        std::filesystem::path(PARCEL_CONTENT_DIR) / RoadNetworkContent::kDefaultPath;
    Engine::LogCapture log;
    const auto result = RoadNetworkContent::LoadFile(path);
    ASSERT_TRUE(result.data.has_value());
    // No entries of any level, so the city must be free of warnings too, such as the one for roads
    // out of reach.
    EXPECT_TRUE(log.entries().empty());
    const auto& data = *result.data;
    EXPECT_GE(data.waypoints.size(), 150u);
    EXPECT_LE(data.waypoints.size(), 400u);
    size_t oneWay = 0;
    for (const auto& l : data.links)
        oneWay += l.dir == Link::Direction::UNI;
    EXPECT_GE(oneWay, 3u);

    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Map");
    WPManager* wp = RoadNetworkContent::Build(data, scene);
    const Edge* spawn = wp->graph().GetSpawnEdge();
    ASSERT_NE(spawn, nullptr);

    // Each district holds roads; the base lies in the first, which the game opens at start.
    for (DistrictType type :
         {DistrictType::FIRST, DistrictType::SECOND, DistrictType::THIRD, DistrictType::FOURTH}) {
        SCOPED_TRACE(std::string(RoadNetworkContent::DistrictName(type)));
        const auto* district = data.FindDistrict(type);
        ASSERT_NE(district, nullptr);
        auto* zone = scene.CreateGameObject("zone")->AddComponent<Engine::PolygonCollider2D>();
        zone->SetPoints(district->polygon);
        const size_t before = wp->availableEdges().size();
        wp->AddAvailableZone(zone);
        // Zones add up in the manager, so each district has to bring at least 21 edges beyond
        // those opened by the districts before it.
        EXPECT_GT(wp->availableEdges().size(), before + 20);
        if (type == DistrictType::FIRST) {
            // FIRST is the first type in the loop, so its zone is the only one open at this point.
            EXPECT_TRUE(wp->HasAvailableEdge(spawn->Id));
        }
    }

    // Strongly connected: every road reaches the spawn road and the spawn road reaches every
    // road, so any road reaches any other through it.
    const auto& edges = wp->graph().GetEdges();
    // Stands for a vehicle halfway along the edge and heading for its end: an edge from (0, 0) to
    // (4, 0) gives (2, 0).
    auto on = [](const Edge* e) {
        return PathPoint(e->startNode->GetPosition() * 0.5f + e->endNode->GetPosition() * 0.5f,
                         e->endNode->Id(), e->Id);
    };
    // Going through the spawn road takes two routes per edge instead of one per pair: 300 edges
    // would need 600 routes rather than about 90,000. Both directions are needed, because one-way
    // streets can be reachable and still offer no way back.
    for (const Edge* e : edges) {
        EXPECT_TRUE(wp->EvaluatePath(on(e), on(spawn)).has_value())
            << e->startNode->gameObject()->name << " -> base";
        EXPECT_TRUE(wp->EvaluatePath(on(spawn), on(e)).has_value())
            << "base -> " << e->endNode->gameObject()->name;
    }
}

}  // namespace
