#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector2.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Map::AgentContainer {

// The box a new vehicle comes out of: it pops up on the spawn road at a random turn, tells its
// subscribers when it has appeared, opens when told, and removes itself once open.
class AgentContainerFX : public Engine::Component {
  public:
    static constexpr std::string_view TRIGGER = "Click";
    // The names of the animation events the template's clips call at their ends.
    static constexpr std::string_view kAppearCompletedEvent = "OnAppearCompleted";
    static constexpr std::string_view kOpenCompletedEvent = "OnOpenCompleted";

    using OnAppearCallback = std::function<void(AgentContainerFX*)>;

    // Degrees, both ends included.
    Engine::Vector2 rotationRange{0.0f, 360.0f};

    void Awake() override;

    // Subscribers are told in the order they came; the answer names the subscription.
    int SubscribeOnAppear(OnAppearCallback callback);
    void UnsubscribeOnAppear(int subscription);

    const PathPoint& Point() const;
    void SetPoint(const PathPoint& point);
    void UpdatePosition();

    void OnAppearCompleted();
    void Trigger();
    void OnOpenCompleted();

    Engine::Animator* animator() const { return _animator.Get(); }

  private:
    const int32_t _triggerCash = Engine::Animator::StringToHash(TRIGGER);
    Engine::Ref<Engine::Animator> _animator;
    struct Subscriber {
        int id;
        OnAppearCallback callback;
    };
    std::vector<Subscriber> _onAppear;
    int _nextSubscription = 1;
    PathPoint _point{Engine::Vector3{}, {}, {}};
};

}  // namespace Olvan::Map::AgentContainer
