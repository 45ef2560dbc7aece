#include "game/Configs/Task/TaskListConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Configs/Task/ConfigJson.h"
#include "game/Configs/Task/ConfigProblems.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;
using Task::TaskActionType;

// What keeps an order deliverable and its pay a game. A vehicle waits out an AWAIT step, so an
// endless one loses the vehicle; a list of hundreds of stops never ends within a lifespan; pay
// in the millions buys the whole upgrade bar with one delivery, and negative pay takes money
// for the work.
constexpr size_t kMaxSteps = 20;
constexpr float kMaxStepTime = 600.0f;
constexpr float kMaxLifespan = 3600.0f;
constexpr int32_t kMaxReward = 10000;
constexpr float kMaxDistanceBonus = 10.0f;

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
    if (it->size() > kMaxSteps) {
        problems.Error(field, "has " + std::to_string(it->size()) + " steps; an order takes 1 to " +
                                  std::to_string(kMaxSteps));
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
        else if (action.time < 0.0f || action.time > kMaxStepTime) {
            problems.Error(stepField + ".time", "must be from 0 to 600 seconds");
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
        if (!(out.lifespanRange.x > 0.0f) || out.lifespanRange.x > out.lifespanRange.y ||
            out.lifespanRange.y > kMaxLifespan) {
            problems.Error(field + ".lifespanRange",
                           "must be [shortest, longest] seconds with 0 < shortest <= longest <= 3600");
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
        } else if (out.reward.value < 0 || out.reward.value > kMaxReward) {
            problems.Error(field + ".reward.value",
                           "must be a whole number from 0 to " + std::to_string(kMaxReward));
            ok = false;
        }
    }
    if (!ConfigJson::ReadFloat(kind, "distanceBonus", field + ".distanceBonus", out.distanceBonus,
                               problems)) {
        ok = false;
    } else if (out.distanceBonus < 0.0f || out.distanceBonus > kMaxDistanceBonus) {
        // Below 0 a long drive pays less than nothing.
        problems.Error(field + ".distanceBonus", "must be from 0 to 10");
        ok = false;
    }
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
