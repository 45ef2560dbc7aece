#include "game/Configs/ProgressActionFX/ProgressActionList.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Configs/Task/ConfigJson.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;

bool ReadFraction(const Json& obj, std::string_view key, const std::string& field, float& out,
                  ConfigProblems& problems) {
    if (!ConfigJson::ReadFloat(obj, key, field, out, problems, true))
        return false;
    if (out < 0.0f || out > 1.0f) {
        problems.Error(field, "must lie within 0 and 1");
        return false;
    }
    return true;
}

// Reads {"actionList": [{"type": "HEART", "weight": 2}, ...], "probability": 0.5}.
bool ReadChoice(const Json& obj, const std::string& field, RandomProgressFX& out, ConfigProblems& problems,
                bool needsAction) {
    if (!obj.is_object()) {
        problems.Error(field, "must be an object with \"actionList\" and \"probability\"");
        return false;
    }
    bool ok = ReadFraction(obj, "probability", field + ".probability", out.probability, problems);
    auto list = obj.find("actionList");
    if (list == obj.end()) {
        problems.Error(field + ".actionList", "missing");
        return false;
    }
    if (!list->is_array()) {
        problems.Error(field + ".actionList", "must be a list of reactions");
        return false;
    }
    bool anyPositive = false;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& a = (*list)[i];
        const std::string aField = ConfigProblems::Indexed(field + ".actionList", i);
        if (!a.is_object()) {
            problems.Error(aField, "must be an object with \"type\" and \"weight\"");
            ok = false;
            continue;
        }
        ProgressActionTypeFX type = ProgressActionTypeFX::NONE;
        std::string typeName;
        if (!ConfigJson::ReadString(a, "type", aField + ".type", typeName, problems, true)) {
            ok = false;
        } else if (auto t = ParseProgressActionTypeFX(typeName)) {
            type = *t;
        } else {
            problems.Error(aField + ".type", "unknown reaction \"" + typeName + "\"");
            ok = false;
        }
        int32_t weight = 1;
        if (!ConfigJson::ReadInt(a, "weight", aField + ".weight", weight, problems)) {
            ok = false;
        } else if (weight < 0) {
            problems.Error(aField + ".weight", "must be 0 or more");
            ok = false;
        }
        anyPositive = anyPositive || weight > 0;
        out.actionList.emplace_back(type, weight);
    }
    if (needsAction && !anyPositive) {
        problems.Error(field + ".actionList", "needs a reaction with a weight above 0");
        ok = false;
    }
    return ok;
}
}  // namespace

ProgressActionList::LoadResult ProgressActionList::Parse(const nlohmann::json& doc, std::string_view file) {
    ConfigProblems problems(file);
    ProgressActionList config;
    if (!doc.is_object()) {
        problems.Error("(document)",
                       "must be an object with \"fxList\", \"postActionSuccess\" and \"postActionFail\"");
        return {std::nullopt, problems.errors};
    }
    if (auto list = doc.find("fxList"); list == doc.end()) {
        problems.Error("fxList", "missing");
    } else if (!list->is_array()) {
        problems.Error("fxList", "must be a list of thresholds");
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string field = ConfigProblems::Indexed("fxList", i);
            RandomProgressTriggerFX trigger;
            if (ReadChoice((*list)[i], field, trigger, problems, true))
                ReadFraction((*list)[i], "progressTrigger", field + ".progressTrigger",
                             trigger.progressTrigger, problems);
            config.fxList.push_back(std::move(trigger));
        }
    }
    // An ending whose list draws nothing simply shows nothing, so empty lists are fine there.
    for (auto [key, target] :
         {std::pair<const char*, RandomProgressFX*>{"postActionSuccess", &config.postActionSuccess},
          std::pair<const char*, RandomProgressFX*>{"postActionFail", &config.postActionFail}}) {
        auto it = doc.find(key);
        if (it == doc.end())
            problems.Error(key, "missing");
        else
            ReadChoice(*it, key, *target, problems, false);
    }
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

ProgressActionList::LoadResult ProgressActionList::Parse(std::string_view text, std::string_view file) {
    return ConfigJson::ParseText<ProgressActionList>(text, file);
}

ProgressActionList::LoadResult ProgressActionList::Load(std::string_view relativePath) {
    return ConfigJson::LoadFile<ProgressActionList>(relativePath);
}

}  // namespace Olvan::Map::Configs
