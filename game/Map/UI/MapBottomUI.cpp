/*
 * Keeps three upgrade buttons in step with the player's goods and turns presses into events. Start
 * does a first refresh and subscribes; each later PLAYER_UPGRADED or SCORE_UPDATED event runs the
 * same refresh again. A click only publishes the button's stored type and price, so no goods are
 * spent and no level changes here. Inject has to run before Start, because Start subscribes only
 * when the event manager is already there.
 */
#include "game/Map/UI/MapBottomUI.h"

#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Map::UI {

void MapBottomUI::Inject(DI::Container& container) {
    _score = container.TryResolve<Core::Score::ScoreController>();
    _eventManager = container.TryResolve<Core::Events::EventManager>();
}

void MapBottomUI::Start() {
    UpdateButtons();
    // The flag keeps a second Start from registering the same handlers twice, and tells OnDestroy
    // whether there is anything to undo.
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe(MapGameEvents::PLAYER_UPGRADED, this, &MapBottomUI::OnScoreUpdated);
        _eventManager->Subscribe(MapGameEvents::SCORE_UPDATED, this, &MapBottomUI::OnScoreUpdated);
        _subscribed = true;
    }
}

void MapBottomUI::OnDestroy() {
    if (!_eventManager || !_subscribed)
        return;
    _eventManager->Unsubscribe(MapGameEvents::PLAYER_UPGRADED, this, &MapBottomUI::OnScoreUpdated);
    _eventManager->Unsubscribe(MapGameEvents::SCORE_UPDATED, this, &MapBottomUI::OnScoreUpdated);
    _subscribed = false;
}

void MapBottomUI::OnScoreUpdated(Engine::Object*, Core::Events::EventArgs*) {
    UpdateButtons();
}

void MapBottomUI::UpdateButtons() {
    UpdateButton(vehicleButton.Get());
    UpdateButton(speedUpButton.Get());
    UpdateButton(incomeButton.Get());
}

void MapBottomUI::UpdateButton(MapBottomUIButton* button) {
    if (!button)
        return;
    // Tested against the price shown until now; the labels catch up right after.
    button->SetInteractable(_score && _score->HasEnoughGoods(button->PlayerUpgradeData().price));
    button->UpdateLabels();
}

void MapBottomUI::OnVehicleClicked() {
    PublishButtonEvent(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, vehicleButton.Get());
}
void MapBottomUI::OnIncreaseSpeedClicked() {
    PublishButtonEvent(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, speedUpButton.Get());
}
void MapBottomUI::OnIncreaseIncomeClicked() {
    PublishButtonEvent(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, incomeButton.Get());
}

void MapBottomUI::PublishButtonEvent(std::string_view eventType, MapBottomUIButton* button) {
    if (!button || !_eventManager)
        return;
    // The arguments are a temporary that ends with this statement, so a handler has to copy what
    // it wants to keep.
    _eventManager->Publish(eventType,
                           Core::Events::CustomEventArgs<PlayerUpgradeVO>(button->PlayerUpgradeData()), this);
}

}  // namespace Olvan::Map::UI
