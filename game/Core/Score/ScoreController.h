#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Core/Score/ScoreCounter.h"
#include "game/Core/Score/ScoreVO.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Core::SFX {
class SFXManager;
}

namespace Olvan::Core::Score {

// The player's wallet: one balance per currency, shown on its counter, announced on the bus
// as "ScoreUpdated" after every change. Balances live only for the scene; they start at 0 and
// the designers' starting amounts are added when the scene starts.
class ScoreController : public Engine::Component {
  public:
    struct ScoreContext {
        ScoreContext(ScoreVO score_, Engine::Ref<ScoreCounter> view_) : score(score_), view(view_) {}
        ScoreVO score;
        Engine::Ref<ScoreCounter> view;
    };

    // Designer values.
    void SetCounters(ScoreCounter* standart, ScoreCounter* premium) {
        _standartCurrencyCounter = standart;
        _premiumCurrencyCounter = premium;
    }
    void SetDefaultScore(std::vector<GoodsRewardVO> defaults) { _defaultScore = std::move(defaults); }
    const std::vector<GoodsRewardVO>& defaultScore() const { return _defaultScore; }

    void Inject(DI::Container& container) override;
    // For tests and tools that wire it by hand.
    void SetServices(Events::EventManager* eventManager, SFX::SFXManager* sfxManager) {
        _eventManager = eventManager;
        _sfxManager = sfxManager;
    }

    void Start() override;

    // Adds the amount; with `animated` the counter counts up and the score sound plays.
    void AddGoods(const GoodsRewardVO& data, bool animated);
    // Takes the amount without testing the balance (callers test HasEnoughGoods first); never
    // plays a sound.
    void RemoveGoods(const GoodsRewardVO& data, bool animated);
    int32_t GetGoods(GoodsType type) const;
    bool HasEnoughGoods(GoodsType type, int32_t value) const { return GetGoods(type) >= value; }
    bool HasEnoughGoods(const GoodsRewardVO& data) const { return HasEnoughGoods(data.type, data.value); }

  private:
    // The change is widened to 64 bits so that taking the most negative amount cannot overflow;
    // the balance stops at the ends of the 32-bit range.
    void AddGoods(GoodsType type, int64_t value, bool animated);
    void CreateContext(GoodsType type);
    void NotifyScoreUpdated();

    Engine::Ref<ScoreCounter> _standartCurrencyCounter;
    Engine::Ref<ScoreCounter> _premiumCurrencyCounter;
    std::vector<GoodsRewardVO> _defaultScore;
    Events::EventManager* _eventManager = nullptr;
    SFX::SFXManager* _sfxManager = nullptr;
    std::map<GoodsType, ScoreContext> _data;
};

}  // namespace Olvan::Core::Score
