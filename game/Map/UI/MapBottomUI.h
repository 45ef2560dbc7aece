/*
 * Ties the three buttons to the score and event services: Start and the score handler meet in
 * UpdateButtons, the click handlers in PublishButtonEvent. Start and OnDestroy are paired through
 * one flag.
 */
#pragma once

#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Map/UI/MapBottomUIButton.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Core::Score {
class ScoreController;
}

namespace Olvan::Map::UI {

// The upgrade bar. It only asks: the map game controller decides whether a purchase happens.
class MapBottomUI : public Engine::Component {
  public:
    Engine::Ref<MapBottomUIButton> vehicleButton;
    Engine::Ref<MapBottomUIButton> speedUpButton;
    Engine::Ref<MapBottomUIButton> incomeButton;

    void Inject(DI::Container& container) override;

    void Start() override;
    void OnDestroy() override;

    void OnScoreUpdated(Engine::Object* sender, Core::Events::EventArgs* args);
    void UpdateButtons();
    void UpdateButton(MapBottomUIButton* button);

    void OnVehicleClicked();
    void OnIncreaseSpeedClicked();
    void OnIncreaseIncomeClicked();
    void PublishButtonEvent(std::string_view eventType, MapBottomUIButton* button);

  private:
    // Looked up in Inject and not deleted here. While it is null, every refresh makes the buttons
    // non-interactable.
    Core::Score::ScoreController* _score = nullptr;
    Core::Events::EventManager* _eventManager = nullptr;
    // True only from Start's subscription until OnDestroy removes it.
    bool _subscribed = false;
};

}  // namespace Olvan::Map::UI
