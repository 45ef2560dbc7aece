/*
 * Turns the district JSON into a list of entries plus a list of named problems. Parse walks the
 * "config" array: an entry without a usable district type is dropped, while a price or duplicate
 * problem is reported and the entry is still kept. Lookups then go through GetConfig, where the
 * first entry of a type wins.
 */
#include "game/Configs/District/DistrictConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"
#include "game/Map/Graphs/RoadNetworkContent.h"

namespace Olvan::Map::Configs {

using Districts::DistrictType;

// The pointer leads into config, so it dangles once the list is cleared or grows.
const DistrictDataConfig* DistrictConfig::GetConfig(DistrictType type) const {
    for (const DistrictDataConfig& entry : config)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

// The blank entries are closed and have no price, a state Parse reports until one of the two is
// filled in.
void DistrictConfig::CreateDefaultData() {
    config.clear();
    for (DistrictType type :
         {DistrictType::FIRST, DistrictType::SECOND, DistrictType::THIRD, DistrictType::FOURTH})
        config.push_back(DistrictDataConfig{type, false, std::nullopt});
}

DistrictConfig::LoadResult DistrictConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    Engine::ContentProblems problems(file);
    const Engine::ContentReader r(doc, problems);
    // Every return of Parse goes through here, so the errors reach the result. It can run only
    // once, since it moves both lists away.
    auto done = [&] {
        result.errors = std::move(problems.errors);
        return std::move(result);
    };
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
        return done();
    }
    const nlohmann::json* list =
        r.List("config", Engine::ContentRule().Required().Of("districts").MissingAsWrong());
    if (!list)
        return done();
    for (size_t i = 0; i < list->size(); ++i) {
        const Engine::ContentReader item = r.Item("config", *list, i);
        if (!item.IsObject()) {
            item.ErrorHere("config", "must be an object");
            continue;
        }
        DistrictDataConfig entry;
        // Without this skip the entry would pass for FIRST, the member's default.
        if (!item.Enum("type", entry.type,
                       {DistrictType::FIRST, DistrictType::SECOND, DistrictType::THIRD, DistrictType::FOURTH},
                       RoadNetworkContent::DistrictName, Engine::ContentRule().Required().MissingAsWrong()))
            continue;
        item.Bool("IsInitDistrict", entry.IsInitDistrict);
        // A refused price leaves entry.price empty, so a closed district with value -5 gets two
        // errors: the negative value and the missing price. A value of 0 is accepted.
        if (const nlohmann::json* price = item.Find("price")) {
            Core::Score::GoodsRewardVO value;
            std::string problem;
            if (!Core::Score::GoodsRewardVO::TryParse(*price, value, problem))
                item.Error("price", problem);
            else if (value.value < 0)
                item.Error("price.value", "must not be negative");
            else
                entry.price = value;
        }
        // A closed district the player cannot pay for would stay closed for ever.
        if (!entry.IsInitDistrict && !entry.price)
            item.Error("price", "a district that is not open at start needs a price");
        // Must run before the push_back, or each entry would find itself and count as a duplicate.
        if (result.config.GetConfig(entry.type))
            item.Error("type", "a second entry for this district is never used");
        result.config.config.push_back(entry);
    }
    return done();
}

// Passes on only the districts; the errors in the LoadResult don't reach the caller.
DistrictConfig DistrictConfig::Load(std::string_view relativePath) {
    return Engine::ContentReader::LoadFile<DistrictConfig>(relativePath, Engine::kUnnamedDocumentWording)
        .config;
}

}  // namespace Olvan::Map::Configs
