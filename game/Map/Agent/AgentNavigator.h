#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Graphs/Pathfinders/RouteStep.h"
#include "game/Map/Path/IPathProvider.h"

namespace Olvan::Map {
class MovementController;
class WPManager;
}  // namespace Olvan::Map
namespace Olvan::Map::Path {
class PathLinesManager;
}

namespace Olvan::Map::Agent {

// Plans a vehicle's routes on the road network, hands them to its movement controller and
// shows the rest of the route as a line. A vehicle has at most one line: the previous one goes
// when a new route starts, when the route has been driven to its end, and when it is stopped.
class AgentNavigator : public Engine::Component, public Path::IPathProvider {
  public:
    // Kept when no line is shown.
    static constexpr int32_t kNoLine = 0;

    void Inject(DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    // Called as the navigator goes, for whoever relies on it between its own checks.
    void SetDestroyedCallback(std::function<void()> callback) { _onDestroyed = std::move(callback); }

    // Plans a route from where the vehicle stands to `point` and starts driving it at once.
    void Move(const PathPoint& point);
    std::optional<std::vector<PathPoint>> CreatePath(const PathPoint& point);
    // The same route into the navigator's own buffer, as Move drives it: false when there is
    // none (or no road network or movement to ask).
    bool PlanRoute(const PathPoint& point);
    void StopMovement();
    bool IsMoving() const;
    std::span<const Engine::Vector3> GetPath() override;
    uint64_t PathRevision() const override;
    Engine::Vector3 PathStart() override;
    Feed PathFeed() override;
    std::optional<PathPoint> GetBasePoint() const;
    void SetSpawnPoint(const PathPoint& point);

    MovementController* movementController() const { return _movementController.Get(); }
    int32_t lineId() const { return _lineId; }

  private:
    void DestroyLine();

    Engine::Ref<WPManager> _wpManager;
    Engine::Ref<Path::PathLinesManager> _linesManager;
    Engine::Ref<MovementController> _movementController;
    std::function<void()> _onDestroyed;
    int32_t _lineId = kNoLine;
    std::vector<RouteStep> _route;  // reused from route to route
};

}  // namespace Olvan::Map::Agent
