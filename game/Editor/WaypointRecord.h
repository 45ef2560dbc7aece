#pragma once

#include <nlohmann/json.hpp>

#include "engine/Core/Component.h"

namespace Olvan::Editor {

// What the road editor keeps about a waypoint beyond the authoring components: whether the
// game builds it active, and the waypoint's entry as it was read, so keys the editor does not
// know survive a save.
class WaypointRecord : public Engine::Component {
  public:
    bool activeInGame = true;
    nlohmann::ordered_json source = nlohmann::ordered_json::object();
};

}  // namespace Olvan::Editor
