/*
 * Builds a complete road network in memory from a handful of options. Make lays out the waypoints
 * first, then offers each neighbouring pair to a helper that may drop, orient or double the road,
 * then shuffles, picks a spawn link and adds four districts. One generator feeds every random
 * choice, so adding, removing or reordering a draw changes everything drawn after it for the same
 * seed.
 */
#pragma once

// Generated road networks for the route tests and benchmarks: a grid of crossings with
// two-way and one-way streets, random gaps, a few diagonals, parallel roads and switched-off
// waypoints, in shuffled link order so edge lists are not in a tidy order.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "game/Map/Graphs/RoadNetworkContent.h"

namespace RoadGrid {

struct Options {
    int width = 32;
    int height = 32;
    float spacing = 1.0f;
    // Full width of the random offset: each coordinate moves by at most half of this either way.
    float jitter = 0.0f;  // 0 keeps exact spacing, which makes many equal costs and ties
    double gapRate = 0.08;
    double oneWayRate = 0.12;
    double diagonalRate = 0.03;
    double parallelRate = 0.01;
    double inactiveRate = 0.005;
    uint32_t seed = 1;
};

inline Olvan::Map::RoadNetworkContent::Data Make(const Options& o) {
    using Olvan::Map::Link;
    using Olvan::Map::RoadNetworkContent;
    std::mt19937 rng(o.seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    RoadNetworkContent::Data data;
    // Row-major, matching the order waypoints are pushed below, since links refer to waypoints by
    // this index. With width 32, (3, 2) gives 2 * 32 + 3 = 67.
    const auto index = [&](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(o.width) + x;
    };
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            RoadNetworkContent::Waypoint w;
            w.name = "n" + std::to_string(index(x, y));
            w.position = {x * o.spacing + static_cast<float>((u(rng) - 0.5) * o.jitter),
                          y * o.spacing + static_cast<float>((u(rng) - 0.5) * o.jitter)};
            w.active = u(rng) >= o.inactiveRate;
            data.waypoints.push_back(w);
        }
    auto road = [&](size_t a, size_t b) {
        // One draw settles both gap and direction: by default below 0.08 there is no road, from
        // 0.08 to 0.20 it is one-way, above that two-way.
        const double r = u(rng);
        if (r < o.gapRate)
            return;
        RoadNetworkContent::Road link;
        // Without the flip, one-way streets would all run towards higher indices.
        const bool flip = u(rng) < 0.5;
        link.node1 = flip ? b : a;
        link.node2 = flip ? a : b;
        link.dir = r < o.gapRate + o.oneWayRate ? Link::Direction::UNI : Link::Direction::BI;
        data.links.push_back(link);
        if (u(rng) < o.parallelRate)
            data.links.push_back(link);
    };
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            if (x + 1 < o.width)
                road(index(x, y), index(x + 1, y));
            if (y + 1 < o.height)
                road(index(x, y), index(x, y + 1));
            // A chosen diagonal still goes through the gap draw, so slightly fewer appear than
            // diagonalRate says.
            if (x + 1 < o.width && y + 1 < o.height && u(rng) < o.diagonalRate)
                road(index(x, y), index(x + 1, y + 1));
        }
    std::shuffle(data.links.begin(), data.links.end(), rng);
    // Only the first link with both ends active becomes the spawn; if there is none, no link is
    // marked.
    for (auto& link : data.links)
        if (data.waypoints[link.node1].active && data.waypoints[link.node2].active) {
            link.isSpawn = true;
            break;
        }
    const float w = (o.width - 1) * o.spacing;
    const float h = (o.height - 1) * o.spacing;
    const float m = o.spacing;  // margin so border roads are inside
    auto quad = [&](Olvan::Map::Districts::DistrictType type, float x0, float y0, float x1, float y1) {
        data.districts.push_back({type, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
    };
    using Olvan::Map::Districts::DistrictType;
    // The four quads meet at the grid's centre: 32 by 32 at spacing 1 spans 0 to 31, splits at
    // 15.5 and reaches from -1 to 32.
    quad(DistrictType::FIRST, -m, -m, w / 2, h / 2);
    quad(DistrictType::SECOND, w / 2, -m, w + m, h / 2);
    quad(DistrictType::THIRD, -m, h / 2, w / 2, h + m);
    quad(DistrictType::FOURTH, w / 2, h / 2, w + m, h + m);
    return data;
}

}  // namespace RoadGrid
