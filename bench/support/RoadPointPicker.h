#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/Math/Vector3.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Graphs/Node.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Graphs/WPManager.h"

namespace Bench {

// Random route ends on a built road network, the same ones on every run of a seed: the
// pathfinding benches ask every size of city questions made this way.
class RoadPointPicker {
  public:
    RoadPointPicker(const Olvan::Map::WPManager& wp, uint32_t seed)
        : _edges(wp.graph().GetEdges()), _rng(seed), _pick(0, _edges.size() - 1) {}

    // Both edges are drawn before the points along them, in this order whatever the compiler,
    // so a seed always gives the same queries.
    std::pair<Olvan::Map::PathPoint, Olvan::Map::PathPoint> NextQuery() {
        const Olvan::Map::Edge* a = _edges[_pick(_rng)];
        const Olvan::Map::Edge* b = _edges[_pick(_rng)];
        Olvan::Map::PathPoint from = PointOn(a);
        Olvan::Map::PathPoint to = PointOn(b);
        return {from, to};
    }

  private:
    Olvan::Map::PathPoint PointOn(const Olvan::Map::Edge* e) {
        const Engine::Vector3 p = Engine::Vector3::LerpUnclamped(e->startNode->GetPosition(),
                                                                 e->endNode->GetPosition(), _along(_rng));
        return Olvan::Map::PathPoint(p, e->endNode->Id(), e->Id);
    }

    const std::vector<Olvan::Map::Edge*>& _edges;
    std::mt19937 _rng;
    std::uniform_int_distribution<size_t> _pick;
    std::uniform_real_distribution<float> _along{0.0f, 1.0f};
};

}  // namespace Bench
