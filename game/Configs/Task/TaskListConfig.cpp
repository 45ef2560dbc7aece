#include "game/Configs/Task/TaskListConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Configs/Task/ConfigJson.h"
#include "game/Configs/Task/ConfigProblems.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;
using Task::TaskActionType;

bool ReadActionType(const Json& value, const std::string& field, TaskActionType& out,
                    ConfigProblems& problems) {
    if (value.is_string()) {
        if (auto t = Task::ParseTaskActionType(value.get<std::string>())) {
            out = *t;
            return true;
        }
    } else if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 3) {
        out = static_cast<TaskActionType>(value.get<int64_t>());
        return true;
    }
    problems.Error(field, "must be \"NONE\", \"PICK_UP\", \"DELIVER\" or \"AWAIT\"");
    return false;
}

bool ReadActions(const Json& kind, const std::string& field, TaskConfig& out, ConfigProblems& problems) {
    auto it = kind.find("actions");
    if (it == kind.end()) {
        problems.Error(field, "missing");
        return false;
    }
    if (!it->is_array()) {
        problems.Error(field, "must be a list of steps");
        return false;
    }
    bool ok = true;
    bool hasDeliver = false;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& step = (*it)[i];
        const std::string stepField = ConfigProblems::Indexed(field, i);
        if (!step.is_object()) {
            problems.Error(stepField, "must be an object with \"actionType\"");
            ok = false;
            continue;
        }
        TaskActionConfig action;
        auto type = step.find("actionType");
        if (type == step.end()) {
            problems.Error(stepField + ".actionType", "missing");
            ok = false;
        } else if (!ReadActionType(*type, stepField + ".actionType", action.actionType, problems)) {
            ok = false;
        }
        if (!ConfigJson::ReadFloat(step, "time", stepField + ".time", action.time, problems))
            ok = false;
        else if (action.time < 0.0f) {
            problems.Error(stepField + ".time", "must be 0 or more seconds");
            ok = false;
        }
        hasDeliver = hasDeliver || action.actionType == TaskActionType::DELIVER;
        out.actions.push_back(action);
    }
    // The marker stands at the first delivery point and the reward is measured there.
    if (ok && !hasDeliver) {
        problems.Error(field, "needs at least one DELIVER step");
        ok = false;
    }
    return ok;
}

bool ReadKind(const Json& kind, const std::string& field, TaskConfig& out, ConfigProblems& problems) {
    if (!kind.is_object()) {
        problems.Error(field, "must be an object describing an order kind");
        return false;
    }
    bool ok = true;
    ok &= ConfigJson::ReadString(kind, "name", field + ".name", out.name, problems);
    ok &= ConfigJson::ReadBool(kind, "editName", field + ".editName", out.editName, problems);
    if (ConfigJson::ReadVector2(kind, "lifespanRange", field + ".lifespanRange", out.lifespanRange, problems,
                                true)) {
        if (!(out.lifespanRange.x > 0.0f) || out.lifespanRange.x > out.lifespanRange.y) {
            problems.Error(field + ".lifespanRange",
                           "must be [shortest, longest] with 0 < shortest <= longest");
            ok = false;
        }
    } else {
        ok = false;
    }
    ok &= ConfigJson::ReadBool(kind, "backToSpawn", field + ".backToSpawn", out.backToSpawn, problems);
    ok &= ReadActions(kind, field + ".actions", out, problems);
    if (auto reward = kind.find("reward"); reward == kind.end()) {
        problems.Error(field + ".reward", "missing");
        ok = false;
    } else {
        std::string problem;
        if (!Core::Score::GoodsRewardVO::TryParse(*reward, out.reward, problem)) {
            problems.Error(field + ".reward", problem);
            ok = false;
        }
    }
    ok &= ConfigJson::ReadFloat(kind, "distanceBonus", field + ".distanceBonus", out.distanceBonus, problems);
    if (ConfigJson::ReadInt(kind, "distanceUnit", field + ".distanceUnit", out.distanceUnit, problems,
                            true)) {
        // The bonus divides by it.
        if (out.distanceUnit <= 0) {
            problems.Error(field + ".distanceUnit", "must be above 0");
            ok = false;
        }
    } else {
        ok = false;
    }
    return ok;
}
}  // namespace

TaskListConfig::LoadResult TaskListConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    ConfigProblems problems(file);
    TaskListConfig config;
    if (!doc.is_object()) {
        problems.Error("(document)", "must be an object with \"taskList\"");
        return {std::nullopt, problems.errors};
    }
    auto list = doc.find("taskList");
    if (list == doc.end()) {
        problems.Error("taskList", "missing");
    } else if (!list->is_array()) {
        problems.Error("taskList", "must be a list of order kinds");
    } else if (list->empty()) {
        problems.Error("taskList", "needs at least one order kind");
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            TaskConfig kind;
            ReadKind((*list)[i], ConfigProblems::Indexed("taskList", i), kind, problems);
            config.taskList.push_back(std::move(kind));
        }
    }
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

TaskListConfig::LoadResult TaskListConfig::Parse(std::string_view text, std::string_view file) {
    return ConfigJson::ParseText<TaskListConfig>(text, file);
}

TaskListConfig::LoadResult TaskListConfig::Load(std::string_view relativePath) {
    return ConfigJson::LoadFile<TaskListConfig>(relativePath);
}

}  // namespace Olvan::Map::Configs
