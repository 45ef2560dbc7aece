#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/IPointerClickHandler.h"
#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Tips/VO/TipsViewVO.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}

namespace Olvan::Map::Tips {

class TipsControllerPool;

// A tip on the map: a coin bubble that pays its reward once when tapped, then pops and goes
// back to its pool.
class TipsController : public Engine::Component, public Engine::IPointerClickHandler {
  public:
    static constexpr const char* TAP = "Tap";
    static constexpr const char* REINIT = "Reinit";
    static constexpr const char* kAnimationEndEvent = "OnAnimationEnd";

    void Inject(DI::Container& container) override;
    void Awake() override;

    void Init(TipsControllerPool* pool, const VO::TipsViewVO& data);
    void OnClick();
    void OnPointerClick(const Engine::PointerEventData&) override { OnClick(); }
    Core::Score::GoodsRewardVO GetReward() const { return _data.goods; }
    // The end of the tap animation.
    void OnAnimationEnd();

    bool locked() const { return _locked; }
    const VO::TipsViewVO& data() const { return _data; }

  private:
    Core::Events::EventManager* _eventManager = nullptr;
    TipsControllerPool* _pool = nullptr;
    Engine::Ref<Engine::Animator> _animator;
    const int32_t _tapHash = Engine::Animator::StringToHash(TAP);
    const int32_t _reinitHash = Engine::Animator::StringToHash(REINIT);
    VO::TipsViewVO _data;
    bool _locked = false;
};

}  // namespace Olvan::Map::Tips
