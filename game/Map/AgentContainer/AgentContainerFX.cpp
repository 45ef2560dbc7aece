/*
 * Runs the arrival box from animation events: the end of the appear clip calls the subscribers,
 * and the end of the open clip destroys the whole object. Trigger() only sets the animator
 * trigger; removal waits for the open event.
 */
#include "game/Map/AgentContainer/AgentContainerFX.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Math/Quaternion.h"
#include "game/Core/Utils/RandomUtils.h"

namespace Olvan::Map::AgentContainer {

void AgentContainerFX::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = _animator.Get()) {
        animator->AddEventHandler(kAppearCompletedEvent, this, [this] { OnAppearCompleted(); });
        animator->AddEventHandler(kOpenCompletedEvent, this, [this] { OnOpenCompleted(); });
    }
    const float angle = Core::Utils::RandomUtils::Random(rotationRange);
    // Multiplied onto the existing rotation, so the random turn adds to it instead of replacing
    // it.
    transform()->SetRotation(Engine::Quaternion::AngleAxis(angle, {0.0f, 0.0f, 1.0f}) *
                             transform()->rotation());
}

int AgentContainerFX::SubscribeOnAppear(OnAppearCallback callback) {
    // Real ids start at 1, so 0 marks a refused empty callback and unsubscribing it removes
    // nothing.
    if (!callback)
        return 0;
    const int id = _nextSubscription++;
    _onAppear.push_back({id, std::move(callback)});
    return id;
}

void AgentContainerFX::UnsubscribeOnAppear(int subscription) {
    std::erase_if(_onAppear, [subscription](const Subscriber& s) { return s.id == subscription; });
}

const PathPoint& AgentContainerFX::Point() const {
    return _point;
}

void AgentContainerFX::SetPoint(const PathPoint& point) {
    _point = point;
    UpdatePosition();
}

void AgentContainerFX::UpdatePosition() {
    transform()->SetPosition(_point.point);
}

void AgentContainerFX::OnAppearCompleted() {
    // A copy: a subscriber may come or go while being told.
    const std::vector<Subscriber> subscribers = _onAppear;
    // A callback may destroy this box, so the reference is tested before each call. Someone
    // unsubscribed during the loop is still told this time, as the copy holds them.
    Engine::Ref<AgentContainerFX> self(this);
    for (const Subscriber& s : subscribers) {
        if (!self)
            return;
        s.callback(this);
    }
}

void AgentContainerFX::Trigger() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_triggerCash);
}

void AgentContainerFX::OnOpenCompleted() {
    Engine::Object::Destroy(gameObject());
}

}  // namespace Olvan::Map::AgentContainer
