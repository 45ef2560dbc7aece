/*
 * Keeps a balance per currency and passes each new one to its counter and then to the event bus.
 * Start has to run first: it creates the contexts, and until then added amounts are dropped and
 * GetGoods answers 0. Adding and removing both go through the private 64-bit AddGoods.
 */
#include "game/Core/Score/ScoreController.h"

#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/SFX/SFXManager.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Core::Score {

void ScoreController::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Events::EventManager>();
    _sfxManager = &container.Resolve<SFX::SFXManager>();
}

void ScoreController::Start() {
    // Both contexts must exist before the defaults are added, or those amounts would be dropped.
    CreateContext(GoodsType::STANDART_CURRENCY);
    CreateContext(GoodsType::PREMIUM_CURRENCY);
    for (const GoodsRewardVO& entry : _defaultScore)
        AddGoods(entry, false);
}

void ScoreController::CreateContext(GoodsType type) {
    Engine::Ref<ScoreCounter> view =
        type == GoodsType::PREMIUM_CURRENCY ? _premiumCurrencyCounter : _standartCurrencyCounter;
    _data.insert_or_assign(type, ScoreContext(ScoreVO(type, 0), view));
    if (view)
        view->SetData(0);
}

void ScoreController::AddGoods(const GoodsRewardVO& data, bool animated) {
    AddGoods(data.type, data.value, animated);
    // The sound is played here and not in the shared overload, so RemoveGoods stays silent even
    // when animated.
    if (animated && _sfxManager)
        _sfxManager->Play(Map::Configs::SFXType::SCORE_UPDATED);
}

void ScoreController::RemoveGoods(const GoodsRewardVO& data, bool animated) {
    AddGoods(data.type, -static_cast<int64_t>(data.value), animated);
}

int32_t ScoreController::GetGoods(GoodsType type) const {
    auto it = _data.find(type);
    return it == _data.end() ? 0 : it->second.score.value();
}

void ScoreController::AddGoods(GoodsType type, int64_t value, bool animated) {
    auto it = _data.find(type);
    if (it == _data.end())
        return;
    ScoreContext& context = it->second;
    // With 2147483600 held, adding 100 makes 2147483700 in 64 bits and is stored as 2147483647.
    const int32_t balance = ScoreVO::Saturate(static_cast<int64_t>(context.score.value()) + value);
    context.score.SetValue(balance);
    if (ScoreCounter* view = context.view.Get()) {
        if (animated)
            view->SetDataAnimated(balance);
        else
            view->SetData(balance);
    }
    // Sent even when the balance did not move, as when 0 is added.
    NotifyScoreUpdated();
}

void ScoreController::NotifyScoreUpdated() {
    if (_eventManager)
        _eventManager->Publish(Map::MapGameEvents::SCORE_UPDATED, this);
}

}  // namespace Olvan::Core::Score
