#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Graphs/Pathfinders/RouteStep.h"

namespace Olvan::Map::Player {
class PlayerSharedState;
}

namespace Olvan::Map {

// Drives one vehicle along a route of road points: for each point it aims at it, turns on the
// spot first when the turn is sharp, then drives there (or drives and turns at once), at the
// vehicle's speed times the player's live speed multiplier. It remembers the road it is on so
// a new route can start wherever the vehicle stands, and keeps the unreached points for the
// route line. Headings are degrees about z, 0 along +x, counter-clockwise.
class MovementController : public Engine::Component {
  public:
    // Added to every route point kept for drawing, so the line sits in front of the roads.
    static constexpr Engine::Vector3 kRouteOffset{0.0f, 0.0f, -10.0f};

    void Inject(DI::Container& container) override;

    // Designer values.
    void SetSpeed(float speed) { _speed = speed; }
    void SetMovementAccuracy(float accuracy) { _movementAccuracy = accuracy; }
    void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
    void SetRotationAccuracy(float degrees) { _rotationAccuracy = degrees; }
    void SetRotationThreshold(float degrees) { _rotationThreshold = degrees; }
    float speed() const { return _speed; }
    float movementAccuracy() const { return _movementAccuracy; }
    float rotationSpeed() const { return _rotationSpeed; }
    float rotationAccuracy() const { return _rotationAccuracy; }
    float rotationThreshold() const { return _rotationThreshold; }

    // Stands the body on the point and remembers its road; the heading is left alone.
    void SetSpawnPoint(const PathPoint& point);
    // Drops any drive in progress (the body stays where it is) and drives `path`; the first
    // frame's step happens inside this call.
    void Move(const std::vector<PathPoint>& path);
    // The same for a route as the road network answers it to a vehicle (no strings made once
    // the controller has driven a route that long).
    void MoveAlong(std::span<const RouteStep> route);
    // Stops the drive at once, leaving the body, the kept route and the road as they are.
    void StopMovement();
    bool IsMoving() const { return _isMoving; }

    // Where the body stands, named by this component's id, on the road it last drove on: the
    // start of the next route search.
    PathPoint GetPathPoint() const;
    // The body's position followed by the unreached route points, all with the route offset.
    std::vector<Engine::Vector3> GetRoute() const;
    // The same without copying (the route line asks every frame): valid until the body moves
    // on or gets a new route.
    std::span<const Engine::Vector3> RouteView();
    // The first point of RouteView() alone, where the body stands, with the route offset.
    Engine::Vector3 RouteStart() const { return GetBiasedRoutePoint(Body()->position()); }
    // Changes whenever RouteView() may differ in more than its first point: a new route or a
    // point reached. Never 0.
    uint64_t routeRevision() const { return _routeRevision; }
    // Where the two answers above are kept, for a reader that asks every frame: the revision
    // counter and the body whose position, plus kRouteOffset, is RouteStart(). Both live as
    // long as this component.
    const uint64_t* routeRevisionPlace() const { return &_routeRevision; }
    const Engine::Transform* body() const { return Body(); }
    const std::string& lastEdgeId() const { return _lastEdgeId; }

    // Called when a route has been driven to its last point (not when it is stopped).
    void SetRouteFinishedCallback(std::function<void()> callback) { _onRouteFinished = std::move(callback); }
    // Called whenever the drive may have stopped: the route driven to its end, the drive
    // stopped, the controller destroyed. Whoever watches IsMoving() need not ask it every
    // frame between two calls of this.
    void SetStoppedCallback(std::function<void()> callback) { _onStopped = std::move(callback); }

    // The bearing from the body to `waypoint`, in (-180, 180].
    float GetTargetRotation(const Engine::Vector3& waypoint) const;
    // The shortest angle between the body's heading and `angle`, in [0, 180].
    float GetRotationDelta(float angle) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Stopped();
    float SpeedMultiplier() const;
    Engine::Transform* Body() const;
    static float RotationDelta(const Engine::Quaternion& rotation, float angle);
    // Starts driving the legs just set.
    void StartRoute();
    void ProcessRoute();
    static Engine::Vector3 GetBiasedRoutePoint(const Engine::Vector3& point) { return point + kRouteOffset; }
    bool ContinueTurn(const Engine::Quaternion& rotation, float angle) const;
    bool NeedToStopMovementForTurn(float angle) const;
    // One frame's movement step from `position` towards `waypoint`, never past it.
    // `distance` is Vector3::Distance(position, waypoint), already worked out by the caller.
    void MoveStep(const Engine::Vector3& position, const Engine::Vector3& waypoint, float distance);
    // One frame's turning step from `rotation` towards `target`, the heading aimed at.
    void TurnStep(const Engine::Quaternion& rotation, const Engine::Quaternion& target);
    static Engine::Quaternion Heading(float angle) {
        return Engine::Quaternion::AngleAxis(angle, {0.0f, 0.0f, 1.0f});
    }

    // The route routine. The per-point turning and driving run inside it frame by frame, exactly
    // as separate step routines awaited in turn would, without making a coroutine per point.
    Engine::Routine GoToEndpoint();

    float _speed = 4.0f;
    float _movementAccuracy = 0.05f;
    float _rotationSpeed = 10.0f;
    float _rotationAccuracy = 1.0f;
    float _rotationThreshold = 20.0f;
    Player::PlayerSharedState* _playerConfig = nullptr;
    // Our own transform, looked up once: it lives exactly as long as this component.
    mutable Engine::Transform* _body = nullptr;
    // Beside the body: a route line asks for both every frame.
    uint64_t _routeRevision = 1;
    Engine::RoutineHandle _routeRoutine;
    bool _hasRouteRoutine = false;
    bool _isMoving = false;
    std::string _lastEdgeId;
    // The route being driven: each point and the road it is reached along. Kept from route to
    // route, so a new route of no more points than an earlier one makes no strings.
    struct Leg {
        Engine::Vector3 point;
        std::string edgeId;
    };
    std::vector<Leg> _legs;
    size_t _legCount = 0;
    // The route points with the offset, behind one spare slot: _route[_routeHead] is the next
    // point to reach and the slot just before it takes the body's position when the route is
    // read, so reading it copies nothing.
    std::vector<Engine::Vector3> _route;
    size_t _routeHead = 1;
    std::function<void()> _onRouteFinished;
    std::function<void()> _onStopped;
};

}  // namespace Olvan::Map
