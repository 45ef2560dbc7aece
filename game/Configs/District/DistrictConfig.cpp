#include "game/Configs/District/DistrictConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/DI/ContentJson.h"
#include "game/Map/Graphs/RoadNetworkContent.h"

namespace Olvan::Map::Configs {

using Districts::DistrictType;

const DistrictDataConfig* DistrictConfig::GetConfig(DistrictType type) const {
    for (const DistrictDataConfig& entry : config)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

void DistrictConfig::CreateDefaultData() {
    config.clear();
    for (DistrictType type :
         {DistrictType::FIRST, DistrictType::SECOND, DistrictType::THIRD, DistrictType::FOURTH})
        config.push_back(DistrictDataConfig{type, false, std::nullopt});
}

DistrictConfig::LoadResult DistrictConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    auto report = [&](const std::string& field, const std::string& problem) {
        result.errors.push_back(std::string(file) + ": " + field + ": " + problem);
    };
    if (!doc.is_object()) {
        report("top level", "must be an object");
        return result;
    }
    auto list = doc.find("config");
    if (list == doc.end() || !list->is_array()) {
        report("config", "must be a list of districts");
        return result;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string field = "config[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            report(field, "must be an object");
            continue;
        }
        DistrictDataConfig entry;
        auto type = item.find("type");
        std::optional<DistrictType> parsed;
        if (type != item.end() && type->is_string())
            parsed = RoadNetworkContent::ParseDistrictName(type->get<std::string>());
        if (!parsed) {
            report(field + ".type", "must be one of FIRST, SECOND, THIRD, FOURTH");
            continue;
        }
        entry.type = *parsed;
        if (auto init = item.find("IsInitDistrict"); init != item.end()) {
            if (init->is_boolean())
                entry.IsInitDistrict = init->get<bool>();
            else
                report(field + ".IsInitDistrict", "must be true or false");
        }
        if (auto price = item.find("price"); price != item.end()) {
            Core::Score::GoodsRewardVO value;
            std::string problem;
            if (!Core::Score::GoodsRewardVO::TryParse(*price, value, problem))
                report(field + ".price", problem);
            else if (value.value < 0)
                report(field + ".price.value", "must not be negative");
            else
                entry.price = value;
        }
        // A closed district the player cannot pay for would stay closed for ever.
        if (!entry.IsInitDistrict && !entry.price)
            report(field + ".price", "a district that is not open at start needs a price");
        if (result.config.GetConfig(entry.type))
            report(field + ".type", "a second entry for this district is never used");
        result.config.config.push_back(entry);
    }
    return result;
}

DistrictConfig DistrictConfig::Load(std::string_view relativePath) {
    return DI::LoadConfigFile<DistrictConfig>(relativePath);
}

}  // namespace Olvan::Map::Configs
