/*
 * Reads the reaction settings from JSON as all or nothing: the caller gets a complete
 * ProgressActionList or the collected problems. ReadChoice handles the part that thresholds and
 * endings share, and ReadFraction the numbers from 0 to 1. Reading goes on after most errors so
 * that one pass can report many of them, and the shared problems list decides at the end.
 */
#include "game/Configs/ProgressActionFX/ProgressActionList.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;
using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;

// Shared by "probability" and "progressTrigger", so both are required and keep the same bounds.
bool ReadFraction(const ContentReader& obj, std::string_view key, float& out) {
    return obj.Float(key, out,
                     ContentRule().Required().Range(0.0, 1.0).Split().OutOfRange("must lie within 0 and 1"));
}

// Reads {"actionList": [{"type": "HEART", "weight": 2}, ...], "probability": 0.5}.
bool ReadChoice(const ContentReader& obj, RandomProgressFX& out, bool needsAction) {
    if (!obj.IsObject()) {
        obj.ErrorHere("(document)", "must be an object with \"actionList\" and \"probability\"");
        return false;
    }
    // A wrong probability doesn't stop the reading: the list is still checked, so both are
    // reported together.
    bool ok = ReadFraction(obj, "probability", out.probability);
    const Json* list = obj.List("actionList", ContentRule().Required().Of("reactions"));
    if (!list)
        return false;
    // Weights 0 and 0 leave this false, 0 and 2 set it: a weighted draw needs at least one weight
    // above 0.
    bool anyPositive = false;
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader a = obj.Item("actionList", *list, i);
        if (!a.IsObject()) {
            a.ErrorHere("actionList", "must be an object with \"type\" and \"weight\"");
            ok = false;
            continue;
        }
        ProgressActionTypeFX type = ProgressActionTypeFX::NONE;
        std::string typeName;
        if (!a.String("type", typeName, ContentRule().Required())) {
            ok = false;
        } else if (auto t = ParseProgressActionTypeFX(typeName)) {
            type = *t;
        } else {
            a.Error("type", "unknown reaction \"" + typeName + "\"");
            ok = false;
        }
        int32_t weight = 1;
        if (!a.Int("weight", weight)) {
            ok = false;
        } else if (weight < 0) {
            a.Error("weight", "must be 0 or more");
            ok = false;
        }
        anyPositive = anyPositive || weight > 0;
        // Added even when a field was wrong; Parse then refuses the whole document, so such an
        // entry goes no further.
        out.actionList.emplace_back(type, weight);
    }
    // An empty list of a threshold ends up here too, since the loop never ran.
    if (needsAction && !anyPositive) {
        obj.Error("actionList", "needs a reaction with a weight above 0");
        ok = false;
    }
    return ok;
}
}  // namespace

ProgressActionList::LoadResult ProgressActionList::Parse(const nlohmann::json& doc, std::string_view file) {
    ContentProblems problems(file);
    const ContentReader r(doc, problems);
    ProgressActionList config;
    if (!r.IsObject()) {
        r.ErrorHere("(document)",
                    "must be an object with \"fxList\", \"postActionSuccess\" and \"postActionFail\"");
        return {std::nullopt, problems.errors};
    }
    if (const Json* list = r.List("fxList", ContentRule().Required().Of("thresholds"))) {
        for (size_t i = 0; i < list->size(); ++i) {
            const ContentReader entry = r.Item("fxList", *list, i);
            RandomProgressTriggerFX trigger;
            // The result only decides whether progressTrigger is read as well. A wrong trigger is
            // still added, and the check on problems below rejects it with the rest.
            if (ReadChoice(entry, trigger, true))
                ReadFraction(entry, "progressTrigger", trigger.progressTrigger);
            config.fxList.push_back(std::move(trigger));
        }
    }
    // An ending whose list draws nothing simply shows nothing, so empty lists are fine there.
    for (auto [key, target] :
         {std::pair<const char*, RandomProgressFX*>{"postActionSuccess", &config.postActionSuccess},
          std::pair<const char*, RandomProgressFX*>{"postActionFail", &config.postActionFail}}) {
        // The result can be ignored because ReadChoice has already written its complaints to
        // problems.
        if (const Json* ending = r.Find(key))
            ReadChoice(ContentReader(*ending, problems, key), *target, false);
        else
            r.Error(key, "missing");
    }
    // A single problem drops everything read so far, so a returned config has passed all the
    // checks above.
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

ProgressActionList::LoadResult ProgressActionList::Parse(std::string_view text, std::string_view file) {
    return ContentReader::ParseText<ProgressActionList>(text, file);
}

// Hands back the problems along with the config, where DistrictConfig::Load passes on only the
// config.
ProgressActionList::LoadResult ProgressActionList::Load(std::string_view relativePath) {
    return ContentReader::LoadFile<ProgressActionList>(relativePath);
}

}  // namespace Olvan::Map::Configs
