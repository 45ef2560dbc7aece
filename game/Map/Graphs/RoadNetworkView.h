#pragma once

#include <cstddef>

#include "engine/Core/Component.h"
#include "engine/Render/Color.h"

namespace Olvan::Map {

// Draws the city: the background art under everything, then every road of the waypoint
// manager's graph as asphalt with round ends, a lane mark down two-way roads and arrows on
// one-way roads. Drawn from the graph itself, so the picture always matches where vehicles
// can drive. Sits on the waypoint manager's object and builds once the graph exists.
class RoadNetworkView : public Engine::Component {
  public:
    float roadWidth = 1.0f;
    float laneMarkWidth = 0.08f;
    Engine::Color roadColor = Engine::Color::FromBytes(0x5B, 0x61, 0x70);
    Engine::Color laneMarkColor = Engine::Color::FromBytes(0xF2, 0xF2, 0xF2);
    // The background art and its size in world units, centred on this object's parent.
    const char* backgroundSprite = "Sprites/Map/CityBackground";
    float backgroundWidth = 40.0f;
    float backgroundHeight = 70.0f;
    // Below everything that stands on the map.
    int sortingOrder = -100;

    void Start() override { Rebuild(); }
    // Drops what was drawn and draws the graph as it is now.
    void Rebuild();

    size_t roadCount() const { return _roads; }

  private:
    size_t _roads = 0;
};

}  // namespace Olvan::Map
