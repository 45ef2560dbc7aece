/*
 * Reads which currency each upgrade button is priced in and answers that question by kind. Parse
 * gathers the valid entries in a local list, fills in the kinds that are absent, and only then
 * replaces the default buttons. If the document is not an object or has no readable list, the
 * defaults stay in place. The config is returned along with any problems, and Load passes on the
 * config alone.
 */
#include "game/Configs/UpgradeBar/UpgradeBarConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

using Core::Score::GoodsType;
using UI::PlayerUpgradesType;

// The first match wins, which is why Parse keeps a single entry per kind.
Core::Score::GoodsType UpgradeBarConfig::PriceType(PlayerUpgradesType type) const {
    for (const Button& button : buttons)
        if (button.type == type)
            return button.priceType;
    return GoodsType::STANDART_CURRENCY;
}

UpgradeBarConfig::LoadResult UpgradeBarConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    using Engine::ContentRule;
    LoadResult result;
    Engine::ContentProblems problems(file);
    const Engine::ContentReader r(doc, problems);
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
    } else if (const nlohmann::json* list = r.List("buttons", ContentRule().Required().Of("buttons"))) {
        std::vector<Button> read;
        for (size_t i = 0; i < list->size(); ++i) {
            const Engine::ContentReader item = r.Item("buttons", *list, i);
            if (!item.IsObject()) {
                item.ErrorHere("buttons", "must be an object");
                continue;
            }
            Button button;
            // The `||` stops at the first failure, so an entry with a bad type does not have its
            // priceType checked.
            if (!item.Enum(
                    "type", button.type,
                    {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME, PlayerUpgradesType::SPEED},
                    UI::PlayerUpgradesTypeName, ContentRule().Required().MissingAsWrong()) ||
                !item.Enum("priceType", button.priceType,
                           {GoodsType::STANDART_CURRENCY, GoodsType::PREMIUM_CURRENCY},
                           Core::Score::GoodsTypeName, ContentRule().Required().MissingAsWrong()))
                continue;
            // Compared only with entries already accepted: if the first VEHICLE entry was dropped
            // for a bad currency, a later valid one is still taken.
            bool twice = false;
            for (const Button& earlier : read)
                twice = twice || earlier.type == button.type;
            // The bar asks for the first entry of its kind.
            if (twice) {
                item.Error("type", "a second entry for this kind is never used");
                continue;
            }
            read.push_back(button);
        }
        // Runs after all entries are read, so each kind ends up in the list. A VEHICLE entry
        // dropped for a bad priceType is therefore reported twice, once for the field and once
        // here as absent.
        for (PlayerUpgradesType kind :
             {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME, PlayerUpgradesType::SPEED}) {
            bool listed = false;
            for (const Button& button : read)
                listed = listed || button.type == kind;
            if (!listed) {
                r.Error("buttons", "no entry for " + std::string(UI::PlayerUpgradesTypeName(kind)) +
                                       "; its price is in STANDART_CURRENCY");
                // Only the kind is given, so priceType takes its default, the standard currency.
                // Added kinds follow those from the file: a list with just SPEED becomes SPEED,
                // VEHICLE, INCOME.
                read.push_back(Button{kind});
            }
        }
        result.config.buttons = std::move(read);
    }
    result.errors = std::move(problems.errors);
    return result;
}

UpgradeBarConfig UpgradeBarConfig::Load(std::string_view relativePath) {
    return Engine::ContentReader::LoadFile<UpgradeBarConfig>(relativePath, Engine::kUnnamedDocumentWording)
        .config;
}

}  // namespace Olvan::Map::Configs
