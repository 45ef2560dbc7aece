#pragma once

namespace Olvan::Map {

// How a waypoint's marker shows in the designer's view.
enum class DebugNodeState { Normal = 0, Selected = 1, Linked = 2 };

}  // namespace Olvan::Map
