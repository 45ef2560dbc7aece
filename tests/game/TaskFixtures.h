/*
 * Supplies what the order tests share: a road network and a ready-made order kind. BuildSquareCity
 * describes the roads as data, has the network built into the given scene and, unless told
 * otherwise, opens it by adding a zone around it. Kind fixes the pay figures, so a test states
 * only the steps, the lifespan and backToSpawn.
 */
#pragma once

// A small open city for the order tests: a square of two-way roads with the spawn road along
// the bottom, every road inside one open district.

#include <string>
#include <vector>

#include "engine/Core/Scene.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

namespace TaskFixtures {

inline Olvan::Map::WPManager* BuildSquareCity(Engine::Scene& scene, bool open = true) {
    using Olvan::Map::Link;
    Olvan::Map::RoadNetworkContent::Data data;
    data.waypoints = {{"a", {0, 0}, true}, {"b", {10, 0}, true}, {"c", {10, 10}, true}, {"d", {0, 10}, true}};
    // Links name their ends by position in the waypoint list, so reordering that list would move
    // the roads: {0, 1} joins a to b.
    data.links = {{0, 1, Link::Direction::BI, true},
                  {1, 2, Link::Direction::BI, false},
                  {2, 3, Link::Direction::BI, false},
                  {3, 0, Link::Direction::BI, false}};
    Olvan::Map::WPManager* wp = Olvan::Map::RoadNetworkContent::Build(data, scene);
    if (open) {
        auto* zone = scene.CreateGameObject("zone")->AddComponent<Engine::PolygonCollider2D>();
        // Reaches one unit past the roads on each side, so that none of them lies on the outline
        // itself.
        const std::vector<Engine::Vector2> outline = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
        zone->SetPoints(outline);
        wp->AddAvailableZone(zone);
    }
    return wp;
}

inline Olvan::Map::Configs::TaskConfig Kind(std::vector<Olvan::Map::Configs::TaskActionConfig> actions,
                                            Engine::Vector2 lifespan = {30, 30}, bool backToSpawn = true) {
    Olvan::Map::Configs::TaskConfig kind;
    kind.lifespanRange = lifespan;
    kind.backToSpawn = backToSpawn;
    kind.actions = std::move(actions);
    kind.reward = {Olvan::Core::Score::GoodsType::STANDART_CURRENCY, 10};
    kind.distanceBonus = 0.5f;
    kind.distanceUnit = 100;
    return kind;
}

}  // namespace TaskFixtures
