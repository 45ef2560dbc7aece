#pragma once

#include <cstdint>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"

namespace Olvan::Map {

// One road between two waypoints, as designers author it on the waypoint manager.
struct Link {
    enum class Direction : int32_t {
        BI = 0,   // two-way road
        UNI = 1,  // one-way road from node1 to node2
    };

    Engine::Ref<Engine::GameObject> node1;
    Engine::Ref<Engine::GameObject> node2;
    Direction dir = Direction::BI;
    bool isSpawn = false;
};

}  // namespace Olvan::Map
