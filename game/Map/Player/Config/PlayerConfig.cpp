#include "game/Map/Player/Config/PlayerConfig.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/DI/ContentJson.h"

namespace Olvan::Map::Player {

namespace {

// What keeps the upgrade bar a game. A price that does not grow (or shrinks) lets the player buy
// vehicles without end: a thousand of them in twelve minutes stall the city. A base price of 0
// makes every level free. A step beyond ten vehicles or +1000% a purchase is no longer a step.
constexpr double kMinPriceStep = 0.1;
constexpr double kMaxPriceStep = 10.0;
constexpr double kMaxUpgradeStep = 10.0;
constexpr int64_t kMaxBasePrice = 1000000;

constexpr UI::PlayerUpgradesType kAllKinds[] = {
    UI::PlayerUpgradesType::VEHICLE, UI::PlayerUpgradesType::INCOME, UI::PlayerUpgradesType::SPEED};

struct Reader {
    std::string_view file;
    std::vector<std::string>& errors;

    void Report(const std::string& field, const std::string& problem) const {
        errors.push_back(std::string(file) + ": " + field + ": " + problem);
    }
    void ReadFloat(const nlohmann::json& obj, const char* key, const std::string& field, float& out,
                   double min, double max) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) ||
            std::fabs(it->get<double>()) > std::numeric_limits<float>::max()) {
            Report(field, "must be a finite number");
            return;
        }
        if (it->get<double>() < min || it->get<double>() > max) {
            Report(field, "must be from " + Bound(min) + " to " + Bound(max));
            return;
        }
        out = it->get<float>();
    }
    void ReadInt(const nlohmann::json& obj, const char* key, const std::string& field, int32_t& out,
                 int64_t min, int64_t max = std::numeric_limits<int32_t>::max()) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return;
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
            Report(field,
                   max == std::numeric_limits<int32_t>::max()
                       ? "must be a whole number from " + std::to_string(min) + " up"
                       : "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return;
        }
        out = static_cast<int32_t>(it->get<int64_t>());
    }
    static std::string Bound(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

}  // namespace

void PlayerConfig::InitBaseValue() {
    upgradeConfig.clear();
    for (UI::PlayerUpgradesType kind : kAllKinds)
        upgradeConfig.push_back(PlayerUpgradeConfig{kind, 0.5f, 0.1f});
}

const PlayerUpgradeConfig* PlayerConfig::FindUpgrade(UI::PlayerUpgradesType type) const {
    for (const PlayerUpgradeConfig& entry : upgradeConfig)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

PlayerConfig::LoadResult PlayerConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    const Reader r{file, result.errors};
    PlayerConfig& config = result.config;
    if (!doc.is_object()) {
        r.Report("top level", "must be an object");
    } else {
        r.ReadInt(doc, "baseUpgradePrice", "baseUpgradePrice", config.baseUpgradePrice, 1, kMaxBasePrice);
        r.ReadInt(doc, "agentLevelTrailActivate", "agentLevelTrailActivate", config.agentLevelTrailActivate,
                  std::numeric_limits<int32_t>::min());
        auto list = doc.find("upgradeConfig");
        if (list != doc.end() && !list->is_array()) {
            r.Report("upgradeConfig", "must be a list");
        } else if (list != doc.end()) {
            for (size_t i = 0; i < list->size(); ++i) {
                const nlohmann::json& item = (*list)[i];
                const std::string field = "upgradeConfig[" + std::to_string(i) + "]";
                if (!item.is_object()) {
                    r.Report(field, "must be an object");
                    continue;
                }
                auto type = item.find("type");
                std::optional<UI::PlayerUpgradesType> kind;
                if (type != item.end() && type->is_string())
                    kind = UI::ParsePlayerUpgradesType(type->get<std::string>());
                if (!kind) {
                    r.Report(field + ".type", "must be one of VEHICLE, INCOME, SPEED");
                    continue;
                }
                PlayerUpgradeConfig entry;
                entry.type = *kind;
                r.ReadFloat(item, "upgradeStep", field + ".upgradeStep", entry.upgradeStep, 0.0,
                            kMaxUpgradeStep);
                r.ReadFloat(item, "pricePowerStep", field + ".pricePowerStep", entry.pricePowerStep,
                            kMinPriceStep, kMaxPriceStep);
                config.upgradeConfig.push_back(entry);
            }
        }
    }
    // Every user of the list needs an entry of its kind.
    for (UI::PlayerUpgradesType kind : kAllKinds)
        if (!config.FindUpgrade(kind)) {
            r.Report("upgradeConfig", "no entry for " + std::string(UI::PlayerUpgradesTypeName(kind)) +
                                          "; using step 0.5, price step 0.1");
            config.upgradeConfig.push_back(PlayerUpgradeConfig{kind, 0.5f, 0.1f});
        }
    return result;
}

PlayerConfig PlayerConfig::Load(std::string_view relativePath) {
    auto doc = DI::LoadContentJson(std::string(relativePath));
    LoadResult result = Parse(doc ? *doc : nlohmann::json::object(), relativePath);
    for (const std::string& e : result.errors)
        Engine::Log::Error(e);
    return std::move(result.config);
}

const PlayerConfig& PlayerConfig::Shipped() {
    static const PlayerConfig config = Load();
    return config;
}

}  // namespace Olvan::Map::Player
