/*
 * Builds upgrade settings that have an entry for each upgrade kind, whatever the document holds.
 * Load reads the file and hands the document to Parse, which fills a config that starts from the
 * class defaults, gathers problems as text and adds the kinds still missing. Load then logs those
 * problems and returns the config alone, while Shipped keeps one such result for the whole run.
 */
#include "game/Map/Player/Config/PlayerConfig.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Player {

namespace {

// What keeps the upgrade bar a game. A price that does not grow (or shrinks) lets the player buy
// vehicles without end: a thousand of them in twelve minutes stall the city. A base price of 0
// makes every level free. A step beyond ten vehicles or +1000% a purchase is no longer a step.
constexpr double kMinPriceStep = 0.1;
constexpr double kMaxPriceStep = 10.0;
constexpr double kMaxUpgradeStep = 10.0;
constexpr int64_t kMaxBasePrice = 1000000;

// Drives both the starting list and the check for missing kinds; a kind left out here would get no
// entry from either.
constexpr UI::PlayerUpgradesType kAllKinds[] = {
    UI::PlayerUpgradesType::VEHICLE, UI::PlayerUpgradesType::INCOME, UI::PlayerUpgradesType::SPEED};

}  // namespace

void PlayerConfig::InitBaseValue() {
    // Clearing first keeps a second call from leaving six entries instead of three.
    upgradeConfig.clear();
    for (UI::PlayerUpgradesType kind : kAllKinds)
        upgradeConfig.push_back(PlayerUpgradeConfig{kind, 0.5f, 0.1f});
}

// The pointer leads into the vector, so adding or clearing entries can leave it dangling.
const PlayerUpgradeConfig* PlayerConfig::FindUpgrade(UI::PlayerUpgradesType type) const {
    for (const PlayerUpgradeConfig& entry : upgradeConfig)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

PlayerConfig::LoadResult PlayerConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    Engine::ContentProblems problems(file);
    const Engine::ContentReader r(doc, problems);
    PlayerConfig& config = result.config;
    if (!r.IsObject()) {
        // The fields are then skipped, but the loop at the end still adds the three kinds.
        r.ErrorHere("top level", "must be an object");
    } else {
        r.Int("baseUpgradePrice", config.baseUpgradePrice, Engine::ContentRule().Range(1, kMaxBasePrice));
        // The lowest int32 as minimum lets negative levels through as well.
        r.Int("agentLevelTrailActivate", config.agentLevelTrailActivate,
              Engine::ContentRule().Min(std::numeric_limits<int32_t>::min()));
        if (const nlohmann::json* list = r.List("upgradeConfig")) {
            for (size_t i = 0; i < list->size(); ++i) {
                const Engine::ContentReader item = r.Item("upgradeConfig", *list, i);
                if (!item.IsObject()) {
                    item.ErrorHere("upgradeConfig", "must be an object");
                    continue;
                }
                PlayerUpgradeConfig entry;
                // Without a kind the entry could not be matched to anything, so it is dropped
                // before its steps are read.
                if (!item.Enum("type", entry.type,
                               {UI::PlayerUpgradesType::VEHICLE, UI::PlayerUpgradesType::INCOME,
                                UI::PlayerUpgradesType::SPEED},
                               UI::PlayerUpgradesTypeName, Engine::ContentRule().Required().MissingAsWrong()))
                    continue;
                item.Float("upgradeStep", entry.upgradeStep,
                           Engine::ContentRule().Range(0.0, kMaxUpgradeStep).Split());
                item.Float("pricePowerStep", entry.pricePowerStep,
                           Engine::ContentRule().Range(kMinPriceStep, kMaxPriceStep).Split());
                // A second entry of the same kind is kept too, but FindUpgrade stops at the first.
                config.upgradeConfig.push_back(entry);
            }
        }
    }
    // Every user of the list needs an entry of its kind.
    for (UI::PlayerUpgradesType kind : kAllKinds)
        if (!config.FindUpgrade(kind)) {
            r.Error("upgradeConfig", "no entry for " + std::string(UI::PlayerUpgradesTypeName(kind)) +
                                         "; using step 0.5, price step 0.1");
            // Added at the end: a list holding just SPEED becomes SPEED, VEHICLE, INCOME.
            config.upgradeConfig.push_back(PlayerUpgradeConfig{kind, 0.5f, 0.1f});
        }
    result.errors = std::move(problems.errors);
    return result;
}

PlayerConfig PlayerConfig::Load(std::string_view relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    problems.Log();
    // A document that could not be loaded is replaced by an empty object, which passes the
    // top-level check and yields the defaults.
    LoadResult result = Parse(doc ? *doc : nlohmann::json::object(), relativePath);
    for (const std::string& e : result.errors)
        Engine::Log::Error(e);
    // A member of a local is not moved on return by itself; without the move the config would be
    // copied.
    return std::move(result.config);
}

const PlayerConfig& PlayerConfig::Shipped() {
    static const PlayerConfig config = Load();
    return config;
}

}  // namespace Olvan::Map::Player
