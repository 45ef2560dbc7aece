#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Map/Player/Config/PlayerUpgradeConfig.h"

namespace Olvan::Map::Player {

// The designers' upgrade settings: one entry per upgrade kind, the base price of every kind
// and the speed level from which vehicles leave a trail. Read only while the game runs.
class PlayerConfig {
  public:
    static constexpr std::string_view kDefaultPath = "Configs/Player/PlayerConfig.json";

    std::vector<PlayerUpgradeConfig> upgradeConfig;
    int32_t baseUpgradePrice = 50;
    int32_t agentLevelTrailActivate = 1;

    // Replaces the entries by one per kind, in the enumeration's order, each with the starting
    // step 0.5 and price step 0.1 (a designer's starting point).
    void InitBaseValue();
    // The first entry of that kind; null when there is none.
    const PlayerUpgradeConfig* FindUpgrade(UI::PlayerUpgradesType type) const;

    struct LoadResult;
    // Checks a document; `file` names it in the messages. A broken entry is reported and left
    // out, a broken value is reported and keeps its default, and a kind without an entry gets
    // the starting one, so the game still runs with every kind purchasable.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = kDefaultPath);
    // Reads and checks a file under content/, and writes every problem to the log.
    static PlayerConfig Load(std::string_view relativePath = kDefaultPath);
    // The configuration shipped with the game, read once per run (an asset, never changed).
    static const PlayerConfig& Shipped();
};

struct PlayerConfig::LoadResult {
    PlayerConfig config;
    std::vector<std::string> errors;  // "file: field: problem"; empty when all was well
};

}  // namespace Olvan::Map::Player
