/*
 * Works out the price of one upgrade kind from the configuration and the player's level, and
 * writes price, step and level to the labels. Awake copies the matching configuration entry, and
 * each UpdateLabels then recomputes from that copy and the current level. The price is stored on
 * the way, and PlayerUpgradeData hands out that stored number. Inject has to run before Awake, or
 * the entry is not found.
 */
#include "game/Map/UI/MapBottomUIButton.h"

#include <cmath>
#include <cstdio>

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Core/Utils/NumberUtils.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

namespace Olvan::Map::UI {

void MapBottomUIButton::Inject(DI::Container& container) {
    _playerConfig = container.TryResolve<Player::PlayerConfig>();
    _playerSharedState = container.TryResolve<Player::PlayerSharedState>();
}

void MapBottomUIButton::Awake() {
    const Player::PlayerUpgradeConfig* entry = _playerConfig ? _playerConfig->FindUpgrade(_type) : nullptr;
    if (entry)
        _config = *entry;
    else
        Engine::Log::Error("MapBottomUIButton: no upgrade entry for " +
                           std::string(PlayerUpgradesTypeName(_type)) + "; showing the starting values");
    // Set after the copy, which would overwrite it; it also gives the default configuration the
    // right kind when no entry was found.
    _config.type = _type;
    UpdateLabels();
}

void MapBottomUIButton::UpdateLabels() {
    UpgradePriceLabel();
    UpdateUpgradeStepLabel();
    UpdateLvlLabel();
}

void MapBottomUIButton::SetInteractable(bool value) {
    Core::Utils::GrayButtonComponent* button = _button.Get();
    if (button && button->Interactable() != value)
        button->SetInteractable(value);
}

bool MapBottomUIButton::Interactable() const {
    const Core::Utils::GrayButtonComponent* button = _button.Get();
    return button && button->Interactable();
}

PlayerUpgradeVO MapBottomUIButton::PlayerUpgradeData() const {
    PlayerUpgradeVO data;
    data.price = Core::Score::GoodsRewardVO(_priceType, _price);
    data.type = _type;
    return data;
}

int32_t MapBottomUIButton::Level() const {
    return _playerSharedState ? _playerSharedState->GetPlayerLevel(_type) : 0;
}

void MapBottomUIButton::UpgradePriceLabel() {
    const int32_t base = _playerConfig ? _playerConfig->baseUpgradePrice : 50;
    _price = Core::Utils::NumberUtils::CalculatePrice(base, _config.pricePowerStep, Level());
    // The price is already stored at this point, so requests carry it even when the button has no
    // price label.
    if (Engine::Text* label = _priceText.Get())
        label->SetText(FormatNumber(_price));
}

void MapBottomUIButton::UpdateUpgradeStepLabel() {
    if (Engine::Text* label = _multiplierLabel.Get())
        label->SetText(StepLabel(_type, _config.upgradeStep));
}

void MapBottomUIButton::UpdateLvlLabel() {
    if (Engine::Text* label = _lvlLabel.Get())
        label->SetText("LVL " + FormatNumber(Level()));
}

std::string MapBottomUIButton::FormatNumber(double value) {
    // Spelled out here because printf has its own words for these, such as "inf".
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text(buffer);
    // The decimal point shields the zeros before it: 100 prints as "100.00", is cut to "100." and
    // then loses the point.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

std::string MapBottomUIButton::StepLabel(PlayerUpgradesType type, float upgradeStep) {
    if (type == PlayerUpgradesType::VEHICLE)
        // Only whole vehicles arrive, so the fraction is not shown.
        return "+" + FormatNumber(std::trunc(static_cast<double>(upgradeStep)));
    // The step is a fraction: 0.125 becomes 12.5 and shows as "+12.5%".
    const float percent = upgradeStep * 100.0f;
    return "+" + FormatNumber(percent) + "%";
}

}  // namespace Olvan::Map::UI
