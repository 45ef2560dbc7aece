#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Core/Score/GoodsType.h"
#include "game/Map/UI/PlayerUpgradesType.h"

namespace Olvan::Map::Configs {

// The designers' values of the upgrade bar's buttons (content/Configs/Player/UpgradeBar.json):
// the currency each kind's price is paid in. The prices themselves come from PlayerConfig.
class UpgradeBarConfig {
  public:
    static constexpr std::string_view kDefaultPath = "Configs/Player/UpgradeBar.json";

    struct Button {
        UI::PlayerUpgradesType type = UI::PlayerUpgradesType::VEHICLE;
        Core::Score::GoodsType priceType = Core::Score::GoodsType::STANDART_CURRENCY;
    };
    // One per kind, VEHICLE, INCOME, SPEED, each priced in the standard currency until the file
    // says otherwise.
    std::vector<Button> buttons{
        {UI::PlayerUpgradesType::VEHICLE}, {UI::PlayerUpgradesType::INCOME}, {UI::PlayerUpgradesType::SPEED}};

    // The currency of that kind's price; the standard one for a kind the list lacks.
    Core::Score::GoodsType PriceType(UI::PlayerUpgradesType type) const;

    struct LoadResult;
    // Checks a document; every problem is named "file: field: problem". A broken entry is left
    // out and its kind keeps the standard currency.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = kDefaultPath);
    // Reads a file under the content root and logs every problem; a file it cannot read gives
    // the defaults.
    static UpgradeBarConfig Load(std::string_view relativePath = kDefaultPath);
};

struct UpgradeBarConfig::LoadResult {
    UpgradeBarConfig config;
    std::vector<std::string> errors;
};

}  // namespace Olvan::Map::Configs
