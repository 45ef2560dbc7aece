#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Olvan::Map {

enum class DebugNodeState { Normal = 0, Selected = 1, Linked = 2 };

// Marks a scene object as a waypoint of the road network. The waypoint manager collects these
// when it builds the graph; the linking and highlighting tools for designers sit on it too.
class DebugNode : public Engine::Component {
  public:
    bool editMode = false;
    int autoSelectionRadius = 100;
    bool isSpawn = false;
    std::vector<Engine::Ref<DebugNode>> nodes;

    bool IsSpawn() const { return isSpawn; }
    DebugNodeState state() const { return _state; }
    bool showSelectionRadius() const { return _showSelectionRadius; }

  private:
    DebugNodeState _state = DebugNodeState::Normal;
    bool _showSelectionRadius = true;
};

}  // namespace Olvan::Map
