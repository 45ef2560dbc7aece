/*
 * Plans a vehicle's routes on the road network, starts the drive and keeps the drawn path line in
 * step with it. Move asks the waypoint manager for a route, hands it to the movement component and
 * then creates a line, which reads the path back through this class. The line goes when the route
 * finishes, the vehicle stops or the component is destroyed.
 */
#include "game/Map/Agent/AgentNavigator.h"

#include <cstdio>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/Path/PathLinesManager.h"

namespace Olvan::Map::Agent {

namespace {
std::string Describe(const Engine::Vector3& p) {
    // snprintf cuts text that does not fit, so huge coordinates shorten the message and cannot
    // overrun the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}
}  // namespace

void AgentNavigator::Inject(DI::Container& container) {
    _wpManager = &container.Resolve<WPManager>();
    _linesManager = &container.Resolve<Path::PathLinesManager>();
}

void AgentNavigator::Awake() {
    _movementController = GetComponent<MovementController>();
    if (MovementController* mc = _movementController.Get()) {
        // The movement component keeps this callback, so it holds a Ref and checks that the
        // navigator still exists.
        Engine::Ref<AgentNavigator> self(this);
        mc->SetRouteFinishedCallback([self] {
            if (AgentNavigator* nav = self.Get())
                nav->DestroyLine();
        });
    }
}

void AgentNavigator::OnDestroy() {
    DestroyLine();
    if (_onDestroyed) {
        // The callback is moved out and cleared before the call, so it runs once even if it leads
        // back here.
        auto call = std::move(_onDestroyed);
        _onDestroyed = nullptr;
        call();
    }
}

// Returns the route as path points of its own and leaves the stored route alone, unlike PlanRoute.
std::optional<std::vector<PathPoint>> AgentNavigator::CreatePath(const PathPoint& point) {
    MovementController* mc = _movementController.Get();
    WPManager* wp = _wpManager.Get();
    if (!mc || !wp)
        return std::nullopt;
    return wp->EvaluatePath(mc->GetPathPoint(), point);
}

bool AgentNavigator::PlanRoute(const PathPoint& point) {
    MovementController* mc = _movementController.Get();
    WPManager* wp = _wpManager.Get();
    if (!mc || !wp) {
        // Clearing keeps an earlier route from being taken for the result of this failed plan.
        _route.clear();
        return false;
    }
    // From where the vehicle stands on the road it last drove, as GetPathPoint names it,
    // without making that point's strings.
    return wp->EvaluateRoute(mc->transform()->position(), mc->lastEdgeId(), point.point, point.edgeToPoint,
                             _route);
}

void AgentNavigator::Move(const PathPoint& point) {
    MovementController* mc = _movementController.Get();
    if (!mc)
        return;
    if (PlanRoute(point)) {
        mc->MoveAlong(_route);
    } else {
        // Better a vehicle that cuts across than one that never comes back.
        Engine::Log::Warning("No route for vehicle " + std::to_string(gameObject()->GetInstanceID()) +
                             " from " + Describe(transform()->position()) + " to " + Describe(point.point) +
                             ": driving straight to the target");
        // The fallback route is the target alone, a list of one point.
        mc->Move(std::vector<PathPoint>(1, point));
    }
    // The old line must go before its id is overwritten below, or nothing could remove it any
    // more.
    DestroyLine();
    // A route that ended inside Move (an empty one) leaves nothing to show.
    if (mc->IsMoving())
        if (Path::PathLinesManager* lines = _linesManager.Get())
            _lineId = lines->CreateLine(this);
}

void AgentNavigator::StopMovement() {
    // The line is removed here, without relying on the route-finished callback to do it for a
    // stopped drive.
    DestroyLine();
    if (MovementController* mc = _movementController.Get())
        mc->StopMovement();
}

bool AgentNavigator::IsMoving() const {
    const MovementController* mc = _movementController.Get();
    return mc && mc->IsMoving();
}

// The span owns no points, so use it at once and do not keep it across a route change. Without a
// movement component it is empty.
std::span<const Engine::Vector3> AgentNavigator::GetPath() {
    MovementController* mc = _movementController.Get();
    return mc ? mc->RouteView() : std::span<const Engine::Vector3>();
}

uint64_t AgentNavigator::PathRevision() const {
    const MovementController* mc = _movementController.Get();
    return mc ? mc->routeRevision() : 0;
}

AgentNavigator::Feed AgentNavigator::PathFeed() {
    // The movement is looked up once, as this wakes, so its answers are the ones asked for.
    const MovementController* mc = _movementController.Get();
    if (!mc)
        return {};
    // The values are passed by position, so their order must match what Feed expects.
    return Feed{mc->routeRevisionPlace(), mc->body(), MovementController::kRouteOffset, mc->liveness()};
}

Engine::Vector3 AgentNavigator::PathStart() {
    MovementController* mc = _movementController.Get();
    return mc ? mc->RouteStart() : Engine::Vector3{};
}

// Empty when there is no waypoint manager or when the manager has no base point to give.
std::optional<PathPoint> AgentNavigator::GetBasePoint() const {
    const WPManager* wp = _wpManager.Get();
    return wp ? wp->GetBasePoint() : std::nullopt;
}

void AgentNavigator::SetSpawnPoint(const PathPoint& point) {
    if (MovementController* mc = _movementController.Get())
        mc->SetSpawnPoint(point);
}

void AgentNavigator::DestroyLine() {
    if (_lineId == kNoLine)
        return;
    const int32_t id = _lineId;
    // The id is reset before the manager is called, so a nested or repeated call returns early and
    // the same line is not destroyed twice.
    _lineId = kNoLine;
    if (Path::PathLinesManager* lines = _linesManager.Get())
        lines->DestroyLine(id);
}

}  // namespace Olvan::Map::Agent
