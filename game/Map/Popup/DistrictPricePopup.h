/*
 * Holds the state of one sale: the chosen district entry, the two widgets that show it and the
 * services that judge and announce it. Price, Type, Config and IsActionAvailable all answer from
 * the same entry, so they change together when a new payload arrives. Callers that know only the
 * price interface reach the first two through it.
 */
#pragma once

#include <any>

#include "engine/Core/Ref.h"
#include "engine/UI/Text.h"
#include "game/Configs/District/DistrictDataConfig.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Core/Popup/AbstractPopupContent.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/Map/Districts/IDistrictPrice.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Core::Score {
class ScoreController;
}
namespace Olvan::Map::Configs {
class DistrictConfig;
}

// The district price popup: repeats the price and buys the district while the player can pay.
class DistrictPricePopup : public Olvan::Core::Popup::AbstractPopupContent,
                           public Olvan::Map::Districts::IDistrictPrice {
  public:
    // Designer values.
    void SetParts(Olvan::Core::Utils::GrayImageComponent* button, Engine::Text* price) {
        _button = button;
        _price = price;
    }

    void Inject(DI::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The payload is the DistrictType to sell; anything else leaves the popup with nothing to buy.
    void HandlePayload(const std::any& payload) override;
    void UpdatePrice(int price);
    void UpdateButton();
    // Neither argument is read; any score change simply has the button checked again.
    void OnScoreUpdated(Engine::Object* sender, Olvan::Core::Events::EventArgs* args);
    void OnExitButton();
    void OnBuyClicked();

    Olvan::Core::Score::GoodsRewardVO Price() const override;
    Olvan::Map::Districts::DistrictType Type() const override;
    // Needs a priced district, a score controller and enough goods; both the button's look and the
    // purchase depend on it.
    bool IsActionAvailable() const;
    const Olvan::Map::Configs::DistrictDataConfig* Config() const { return _config; }

  private:
    Engine::Ref<Olvan::Core::Utils::GrayImageComponent> _button;
    Engine::Ref<Engine::Text> _price;
    Olvan::Core::Events::EventManager* _eventManager = nullptr;
    Olvan::Core::Score::ScoreController* _scoreController = nullptr;
    const Olvan::Map::Configs::DistrictConfig* _districtConfig = nullptr;
    // Null while there is nothing to sell; HandlePayload keeps an entry only if it has a price.
    const Olvan::Map::Configs::DistrictDataConfig* _config = nullptr;
    // Pairs Subscribe with Unsubscribe, so neither runs twice in a row.
    bool _subscribed = false;
};
