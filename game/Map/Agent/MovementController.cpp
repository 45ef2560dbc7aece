#include "game/Map/Agent/MovementController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/Core/BitCast.h"

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "engine/Math/Mathf.h"
#include "game/Map/Graphs/Edge.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

namespace Olvan::Map {

namespace {
// The radian-to-degree factor as a single-precision float.
constexpr float kRadToDeg = 57.29578f;

bool SameBits(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    return Engine::BitCast<uint32_t>(a.x) == Engine::BitCast<uint32_t>(b.x) &&
           Engine::BitCast<uint32_t>(a.y) == Engine::BitCast<uint32_t>(b.y) &&
           Engine::BitCast<uint32_t>(a.z) == Engine::BitCast<uint32_t>(b.z) &&
           Engine::BitCast<uint32_t>(a.w) == Engine::BitCast<uint32_t>(b.w);
}
}  // namespace

void MovementController::Inject(DI::Container& container) {
    _playerConfig = &container.Resolve<Player::PlayerSharedState>();
}

float MovementController::SpeedMultiplier() const {
    // Read every time: an upgrade bought mid-drive counts from the next frame.
    return _playerConfig ? _playerConfig->SpeedMultiplier : 1.0f;
}

void MovementController::Awake() {
    Body();
}

void MovementController::OnDestroy() {
    Stopped();
}

void MovementController::Stopped() {
    if (_onStopped)
        _onStopped();
}

Engine::Transform* MovementController::Body() const {
    if (!_body)
        _body = transform();
    return _body;
}

void MovementController::SetSpawnPoint(const PathPoint& point) {
    _lastEdgeId = point.edgeToPoint;
    Body()->SetPosition(point.point);
}

void MovementController::Move(const std::vector<PathPoint>& path) {
    StopMovement();  // before the legs change: the old route's routine reads them
    if (_legs.size() < path.size())
        _legs.resize(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        _legs[i].point = path[i].point;
        _legs[i].edgeId.assign(path[i].edgeToPoint);
    }
    _legCount = path.size();
    StartRoute();
}

void MovementController::MoveAlong(std::span<const RouteStep> route) {
    StopMovement();
    if (_legs.size() < route.size())
        _legs.resize(route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        _legs[i].point = route[i].point;
        if (route[i].edge)
            _legs[i].edgeId.assign(route[i].edge->Id);
        else
            _legs[i].edgeId.clear();
    }
    _legCount = route.size();
    StartRoute();
}

void MovementController::StartRoute() {
    ProcessRoute();
    _routeRoutine = StartRoutine(GoToEndpoint());
    _hasRouteRoutine = true;
}

void MovementController::StopMovement() {
    if (!_hasRouteRoutine)
        return;
    StopAllRoutines();
    _routeRoutine.Reset();
    _hasRouteRoutine = false;
    _isMoving = false;
    Stopped();
}

PathPoint MovementController::GetPathPoint() const {
    return PathPoint(Body()->position(), std::to_string(GetInstanceID()), _lastEdgeId);
}

std::vector<Engine::Vector3> MovementController::GetRoute() const {
    std::vector<Engine::Vector3> out;
    out.push_back(GetBiasedRoutePoint(Body()->position()));
    if (_routeHead < _route.size())
        out.insert(out.end(), _route.begin() + static_cast<std::ptrdiff_t>(_routeHead), _route.end());
    return out;
}

std::span<const Engine::Vector3> MovementController::RouteView() {
    if (_route.empty())
        _route.emplace_back();  // the spare slot, before any route
    const size_t slot = std::min(_routeHead, _route.size()) - 1;
    _route[slot] = GetBiasedRoutePoint(Body()->position());
    return std::span<const Engine::Vector3>(_route).subspan(slot);
}

void MovementController::ProcessRoute() {
    _route.clear();
    _route.reserve(_legCount + 1);
    _route.emplace_back();
    for (size_t i = 0; i < _legCount; ++i)
        _route.push_back(GetBiasedRoutePoint(_legs[i].point));
    _routeHead = 1;
    ++_routeRevision;
}

float MovementController::GetTargetRotation(const Engine::Vector3& waypoint) const {
    const Engine::Vector3 position = Body()->position();
    return std::atan2(waypoint.y - position.y, waypoint.x - position.x) * kRadToDeg;
}

float MovementController::GetRotationDelta(float angle) const {
    return RotationDelta(Body()->rotation(), angle);
}

float MovementController::RotationDelta(const Engine::Quaternion& rotation, float angle) {
    const float z = rotation.eulerZ();
    float d = angle - z;
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = Engine::Mathf::Clamp(d, 0.0f, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return std::fabs(d);
}

bool MovementController::ContinueTurn(const Engine::Quaternion& rotation, float angle) const {
    return RotationDelta(rotation, angle) > _rotationAccuracy;
}

bool MovementController::NeedToStopMovementForTurn(float angle) const {
    return GetRotationDelta(angle) > _rotationThreshold;
}

void MovementController::MoveStep(const Engine::Vector3& position, const Engine::Vector3& waypoint,
                                  float distance) {
    const float step = _speed * SpeedMultiplier() * Engine::Time::deltaTime();
    const Engine::Vector3 offset = waypoint - position;
    if (distance == 0.0f || distance <= step) {
        Body()->SetPosition(waypoint);
        return;
    }
    Body()->SetPosition(position + offset / distance * step);
}

void MovementController::TurnStep(const Engine::Quaternion& rotation, const Engine::Quaternion& target) {
    const float t = Engine::Mathf::Clamp01(_rotationSpeed * SpeedMultiplier() * Engine::Time::deltaTime());
    Body()->SetRotation(Engine::Quaternion::Slerp(rotation, target, t));
}

Engine::Routine MovementController::GoToEndpoint() {
    _isMoving = true;
    for (size_t leg = 0; leg < _legCount; ++leg) {
        // The legs stay as they are while this runs: a new route stops it before writing them.
        const Engine::Vector3 target = _legs[leg].point;
        _lastEdgeId.assign(_legs[leg].edgeId);
        // Aimed once, from where the body stands now; not re-aimed while driving there.
        const float targetAngle = GetTargetRotation(target);
        // The same heading every frame of the leg: worked out once.
        const Engine::Quaternion heading = Heading(targetAngle);
        if (NeedToStopMovementForTurn(targetAngle)) {
            // A sharp turn: turn on the spot, then drive straight.
            for (;;) {
                const Engine::Quaternion rotation = Body()->rotation();
                if (!ContinueTurn(rotation, targetAngle))
                    break;
                TurnStep(rotation, heading);
                co_await Engine::NextFrame{};
            }
            for (;;) {
                const Engine::Vector3 position = Body()->position();
                const float distance = Engine::Vector3::Distance(position, target);
                if (!(distance > _movementAccuracy))
                    break;
                MoveStep(position, target, distance);
                co_await Engine::NextFrame{};
            }
        } else {
            // A gentle one: drive and turn in the same frames. The frame in which both were
            // already done still passes before the next point, as it always has.
            // Once the turn is done the body keeps its rotation for the rest of the leg: the
            // answer for the same rotation is the same, so the heading is not worked out again.
            bool reached = false;
            bool known = false;
            Engine::Quaternion asked;
            float delta = 0.0f;
            while (!reached) {
                const Engine::Vector3 position = Body()->position();
                const Engine::Quaternion rotation = Body()->rotation();
                // Worked out once for the test and the step.
                const float distance = Engine::Vector3::Distance(position, target);
                const bool move = distance > _movementAccuracy;
                if (!known || !SameBits(rotation, asked)) {
                    delta = RotationDelta(rotation, targetAngle);
                    asked = rotation;
                    known = true;
                }
                const bool turn = delta > _rotationAccuracy;
                if (move)
                    MoveStep(position, target, distance);
                if (turn)
                    TurnStep(rotation, heading);
                reached = !move && !turn;
                co_await Engine::NextFrame{};
            }
        }
        if (_routeHead < _route.size()) {
            ++_routeHead;
            ++_routeRevision;
        }
    }
    _isMoving = false;
    Stopped();
    if (_onRouteFinished)
        _onRouteFinished();
}

}  // namespace Olvan::Map
