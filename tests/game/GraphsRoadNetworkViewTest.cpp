/*
 * Builds a small city from plain data, lets the engine run one step and checks the picture the
 * road view has made of the graph. Four waypoints and four links go in through
 * RoadNetworkContent::Build, and the resulting roads, lane marks, arrows and joints are then
 * counted by object name under the city. A second drawing must leave the same number of roads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/RoadNetworkView.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Olvan::Map;
using Dir = Link::Direction;

namespace {

// Depth-first search below root, which is not itself tested. A match is listed before anything
// found inside it and siblings keep their order, so roads[0] is the first road under the city.
std::vector<Engine::GameObject*> Named(Engine::GameObject* root, const std::string& name) {
    std::vector<Engine::GameObject*> out;
    for (const auto& child : root->children()) {
        if (child->name == name)
            out.push_back(child.get());
        for (auto* deeper : Named(child.get(), name))
            out.push_back(deeper);
    }
    return out;
}

TEST(GraphsRoadNetworkView, DrawsEachRoadOnceFromTheGraph) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Map");
    Engine::GameObject* city = scene.CreateGameObject("City");
    RoadNetworkContent::Data data;
    data.waypoints = {{"a", {0, 0}}, {"b", {4, 0}}, {"c", {4, 4}}, {"off", {0, 4}, false}};
    data.links = {
        {0, 1, Dir::BI, true},  // two-way: one road, with a lane mark
        {1, 2, Dir::UNI},       // one-way: an arrow along it
        {1, 2, Dir::UNI},       // a parallel link shares the asphalt
        {2, 3, Dir::BI},        // to a switched-off waypoint: no edge, so nothing drawn
    };
    WPManager* wp = RoadNetworkContent::Build(data, scene, city->transform());
    runtime.loop().Step(0.016f);

    auto* view = wp->GetComponent<RoadNetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->roadCount(), 2u);
    const auto roads = Named(city, "Road");
    ASSERT_EQ(roads.size(), 2u);
    const auto* first = roads[0]->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->positions(), (std::vector<Engine::Vector3>{{0, 0, 0}, {4, 0, 0}}));
    EXPECT_FLOAT_EQ(first->startWidth(), 1.0f);
    EXPECT_EQ(first->startColor(), Engine::Color::FromHex("#5B6170"));
    EXPECT_EQ(Named(roads[0], "LaneMark").size(), 1u);
    EXPECT_EQ(Named(roads[1], "LaneMark").size(), 0u);
    EXPECT_EQ(Named(roads[1], "OneWay").size(), 1u);
    // Waypoints a, b and c each end a road; b is shared by both roads yet counts once.
    EXPECT_EQ(Named(city, "Joint").size(), 3u);
    EXPECT_EQ(wp->transform()->childCount(), 4) << "the waypoints stay the manager's only children";

    // Drawing again replaces the picture rather than adding to it.
    view->Rebuild();
    // No step runs after Rebuild, so the old roads must already be out of the hierarchy here.
    EXPECT_EQ(Named(city, "Road").size(), 2u);
}

}  // namespace
