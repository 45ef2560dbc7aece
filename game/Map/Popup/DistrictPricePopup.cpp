/*
 * Offers one district for sale and keeps the buy button in step with the player's goods.
 * HandlePayload looks up the district's entry and draws price and button from it; each score event
 * then redraws the button. A purchase is only announced here, through ADD_DISTRICT, and the popup
 * closes afterwards. Inject has to run before Awake, which cannot subscribe without the event
 * manager.
 */
#include "game/Map/Popup/DistrictPricePopup.h"

#include <string>

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/MapGameEvents.h"

using Olvan::Map::MapGameEvents;
using Olvan::Map::Districts::DistrictType;

void DistrictPricePopup::Inject(DI::Container& container) {
    _eventManager = container.TryResolve<Olvan::Core::Events::EventManager>();
    _scoreController = container.TryResolve<Olvan::Core::Score::ScoreController>();
    _districtConfig = container.TryResolve<Olvan::Map::Configs::DistrictConfig>();
}

void DistrictPricePopup::Awake() {
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe(MapGameEvents::SCORE_UPDATED, this, &DistrictPricePopup::OnScoreUpdated);
        _subscribed = true;
    }
}

void DistrictPricePopup::Start() {
    if (PopupRoot)
        PopupRoot->SetBackdropExitAvailable(true);
}

void DistrictPricePopup::OnDestroy() {
    if (_eventManager && _subscribed)
        _eventManager->Unsubscribe(MapGameEvents::SCORE_UPDATED, this, &DistrictPricePopup::OnScoreUpdated);
    _subscribed = false;
}

void DistrictPricePopup::HandlePayload(const std::any& payload) {
    // The pointer form of any_cast answers null for another payload type instead of throwing.
    const DistrictType* type = std::any_cast<DistrictType>(&payload);
    _config = type && _districtConfig ? _districtConfig->GetConfig(*type) : nullptr;
    if (!_config || !_config->price) {
        Engine::Log::Error("DistrictPricePopup: no district with a price to sell");
        _config = nullptr;
    }
    // Redrawn even without a district, so a price from an earlier payload does not stay on screen.
    UpdatePrice(_config ? _config->price->value : 0);
    UpdateButton();
}

void DistrictPricePopup::UpdatePrice(int price) {
    if (Engine::Text* label = _price.Get())
        label->SetText(std::to_string(price));
}

void DistrictPricePopup::UpdateButton() {
    if (auto* button = _button.Get())
        button->SetSprite(IsActionAvailable());
}

void DistrictPricePopup::OnScoreUpdated(Engine::Object*, Olvan::Core::Events::EventArgs*) {
    UpdateButton();
}

void DistrictPricePopup::OnExitButton() {
    if (PopupRoot)
        PopupRoot->ClosePopup();
}

void DistrictPricePopup::OnBuyClicked() {
    // Goods are checked again at the click, and a click while the popup is closing publishes
    // nothing.
    if (!IsActionAvailable() || IsClosing())
        return;
    // Published before closing, with the popup as sender, so a listener can still read Type and
    // Price.
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::ADD_DISTRICT, this);
    if (PopupRoot)
        PopupRoot->ClosePopup();
}

Olvan::Core::Score::GoodsRewardVO DistrictPricePopup::Price() const {
    return _config && _config->price ? *_config->price : Olvan::Core::Score::GoodsRewardVO{};
}

DistrictType DistrictPricePopup::Type() const {
    // FIRST is also the answer when no district is set; Config tells the two cases apart.
    return _config ? _config->type : DistrictType::FIRST;
}

bool DistrictPricePopup::IsActionAvailable() const {
    return _config && _config->price && _scoreController && _scoreController->HasEnoughGoods(*_config->price);
}
