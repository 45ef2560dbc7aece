#include "game/Configs/Tips/TipsConfig.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/DI/ContentJson.h"

namespace Olvan::Map::Configs {

namespace {

struct Reader {
    std::string_view file;
    std::vector<std::string>& errors;

    void Report(const std::string& field, const std::string& problem) const {
        errors.push_back(std::string(file) + ": " + field + ": " + problem);
    }
    bool Float(const nlohmann::json& obj, const char* key, const std::string& field, float& out, float min,
               float max) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return false;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
            it->get<double>() > max) {
            Report(field, "must be a number from " + Num(min) + " to " + Num(max));
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Int(const nlohmann::json& obj, const char* key, const std::string& field, int32_t& out, int32_t min,
             int32_t max = std::numeric_limits<int32_t>::max()) const {
        auto it = obj.find(key);
        if (it == obj.end())
            return false;
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
            Report(field,
                   max == std::numeric_limits<int32_t>::max()
                       ? "must be a whole number from " + std::to_string(min) + " up"
                       : "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return false;
        }
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    }
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
};

constexpr float kBig = 1.0e6f;
// A tip worth millions buys the whole upgrade bar with one tap.
constexpr int32_t kMaxTipValue = 10000;

}  // namespace

TipsConfig::LoadResult TipsConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    const Reader r{file, result.errors};
    TipsConfig& config = result.config;
    if (!doc.is_object()) {
        r.Report("top level", "must be an object");
        return result;
    }
    r.Float(doc, "probability", "probability", config.probability, 0.0f, 1.0f);
    r.Float(doc, "spawnRadius", "spawnRadius", config.spawnRadius, 0.0f, kBig);
    if (auto range = doc.find("timeSpawnRange"); range != doc.end()) {
        if (!range->is_array() || range->size() != 2 || !(*range)[0].is_number() ||
            !(*range)[1].is_number() || (*range)[0].get<double>() < 0.0 ||
            (*range)[1].get<double>() < (*range)[0].get<double>() || (*range)[1].get<double>() > kBig)
            r.Report("timeSpawnRange", "must be [lower, upper] seconds with 0 <= lower <= upper");
        else
            config.timeSpawnRange = {(*range)[0].get<float>(), (*range)[1].get<float>()};
    }
    auto list = doc.find("actionList");
    if (list == doc.end() || !list->is_array()) {
        r.Report("actionList", "must be a list of rewards");
        return result;
    }
    int64_t totalWeight = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string field = "actionList[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            r.Report(field, "must be an object");
            continue;
        }
        TipsRandomItemConfig entry;
        if (auto type = item.find("type"); type != item.end()) {
            auto parsed =
                type->is_string() ? Core::Score::ParseGoodsType(type->get<std::string>()) : std::nullopt;
            if (!parsed) {
                r.Report(field + ".type", "must be STANDART_CURRENCY or PREMIUM_CURRENCY");
                continue;
            }
            entry._type = *parsed;
        }
        r.Int(item, "weight", field + ".weight", entry._weight, 0);
        if (auto use = item.find("usePriceMultiplier"); use != item.end()) {
            if (use->is_boolean())
                entry.usePriceMultiplier = use->get<bool>();
            else
                r.Report(field + ".usePriceMultiplier", "must be true or false");
        }
        r.Float(item, "multiplier", field + ".multiplier", entry.multiplier, 0.0f, kBig);
        r.Int(item, "value", field + ".value", entry.value, 0, kMaxTipValue);
        totalWeight += entry._weight;
        config.actionList.push_back(entry);
    }
    if (totalWeight <= 0)
        r.Report("actionList", "needs at least one reward with a weight above 0, or no tip can appear");
    return result;
}

TipsConfig TipsConfig::Load(std::string_view relativePath) {
    return DI::LoadConfigFile<TipsConfig>(relativePath);
}

}  // namespace Olvan::Map::Configs
