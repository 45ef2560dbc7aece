/*
 * Reads the tips settings and always answers with a usable TipsConfig next to the problems found.
 * Parse starts from the defaults, reads the single values, then builds the reward list entry by
 * entry while adding up the weights for a final check. Unlike the order kinds, a mistake here does
 * not withhold the config. Load returns the config alone, so its caller does not receive the
 * problems.
 */
#include "game/Configs/Tips/TipsConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

namespace {

using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;

// Shared upper limit for the spawn radius, the spawn time and the multiplier.
constexpr double kBig = 1.0e6;
// A tip worth millions buys the whole upgrade bar with one tap.
constexpr int32_t kMaxTipValue = 10000;

}  // namespace

TipsConfig::LoadResult TipsConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    ContentProblems problems(file);
    const ContentReader r(doc, problems);
    TipsConfig& config = result.config;
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
        result.errors = std::move(problems.errors);
        return result;
    }
    r.Float("probability", config.probability, ContentRule().Range(0.0, 1.0));
    r.Float("spawnRadius", config.spawnRadius, ContentRule().Range(0.0, kBig));
    if (const nlohmann::json* range = r.Find("timeSpawnRange")) {
        // The order of the tests matters: size before indexing, and the number tests before get,
        // which throws on other types. [2, 1] is refused because the upper bound is below the
        // lower; an absent range keeps 1 to 2 seconds.
        if (!range->is_array() || range->size() != 2 || !(*range)[0].is_number() ||
            !(*range)[1].is_number() || (*range)[0].get<double>() < 0.0 ||
            (*range)[1].get<double>() < (*range)[0].get<double>() || (*range)[1].get<double>() > kBig)
            r.Error("timeSpawnRange", "must be [lower, upper] seconds with 0 <= lower <= upper");
        else
            config.timeSpawnRange = {(*range)[0].get<float>(), (*range)[1].get<float>()};
    }
    const nlohmann::json* list =
        r.List("actionList", ContentRule().Required().Of("rewards").MissingAsWrong());
    if (!list) {
        result.errors = std::move(problems.errors);
        return result;
    }
    // 64 bits wide, because two weights near 2147483647 would already overflow a 32-bit sum.
    int64_t totalWeight = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader item = r.Item("actionList", *list, i);
        if (!item.IsObject()) {
            item.ErrorHere("actionList", "must be an object");
            continue;
        }
        TipsRandomItemConfig entry;
        // An entry whose type cannot be read is dropped and its weight not counted. Problems in
        // the later fields are recorded, but the entry stays in the list.
        if (!item.Enum("type", entry._type,
                       {Core::Score::GoodsType::STANDART_CURRENCY, Core::Score::GoodsType::PREMIUM_CURRENCY},
                       Core::Score::GoodsTypeName))
            continue;
        item.Int("weight", entry._weight, ContentRule().Min(0));
        item.Bool("usePriceMultiplier", entry.usePriceMultiplier);
        item.Float("multiplier", entry.multiplier, ContentRule().Range(0.0, kBig));
        item.Int("value", entry.value, ContentRule().Range(0, kMaxTipValue));
        totalWeight += entry._weight;
        config.actionList.push_back(entry);
    }
    // Also catches a list that is empty or lost all its entries above, since the sum is then 0.
    if (totalWeight <= 0)
        r.Error("actionList", "needs at least one reward with a weight above 0, or no tip can appear");
    result.errors = std::move(problems.errors);
    return result;
}

TipsConfig TipsConfig::Load(std::string_view relativePath) {
    return ContentReader::LoadFile<TipsConfig>(relativePath, Engine::kUnnamedDocumentWording).config;
}

}  // namespace Olvan::Map::Configs
