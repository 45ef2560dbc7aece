#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Text.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Map/Player/Config/PlayerUpgradeConfig.h"
#include "game/Map/UI/PlayerUpgradesType.h"
#include "game/Map/UI/VO/PlayerUpgradeVO.h"

namespace DI {
class Container;
}
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player

namespace Olvan::Map::UI {

// One upgrade button of the bottom bar: level, price and step of its kind.
class MapBottomUIButton : public Engine::Component {
  public:
    // Designer values.
    void SetKind(PlayerUpgradesType type, Core::Score::GoodsType priceType) {
        _type = type;
        _priceType = priceType;
    }
    void SetLabels(Engine::Text* priceText, Engine::Text* lvlLabel, Engine::Text* multiplierLabel,
                   Core::Utils::GrayButtonComponent* button) {
        _priceText = priceText;
        _lvlLabel = lvlLabel;
        _multiplierLabel = multiplierLabel;
        _button = button;
    }

    void Inject(DI::Container& container) override;
    void Awake() override;

    void UpdateLabels();
    void UpdateView() { UpdateLabels(); }
    void SetInteractable(bool value);
    bool Interactable() const;

    // The request a press sends: the price stored by the last refresh, not a fresh one.
    PlayerUpgradeVO PlayerUpgradeData() const;
    PlayerUpgradesType type() const { return _type; }
    int32_t price() const { return _price; }

    // "0.##": at most two decimals, trailing zeros dropped; 55 -> "55", 12.5 -> "12.5".
    static std::string FormatNumber(double value);
    // The step label: "+1" for vehicles (fraction dropped), "+50%" for the multipliers.
    static std::string StepLabel(PlayerUpgradesType type, float upgradeStep);

  private:
    int32_t Level() const;
    void UpgradePriceLabel();
    void UpdateUpgradeStepLabel();
    void UpdateLvlLabel();

    PlayerUpgradesType _type = PlayerUpgradesType::VEHICLE;
    Core::Score::GoodsType _priceType = Core::Score::GoodsType::STANDART_CURRENCY;
    Engine::Ref<Engine::Text> _priceText;
    Engine::Ref<Engine::Text> _lvlLabel;
    Engine::Ref<Engine::Text> _multiplierLabel;
    Engine::Ref<Core::Utils::GrayButtonComponent> _button;
    const Player::PlayerConfig* _playerConfig = nullptr;
    Player::PlayerSharedState* _playerSharedState = nullptr;
    Player::PlayerUpgradeConfig _config;
    int32_t _price = 0;
};

}  // namespace Olvan::Map::UI
