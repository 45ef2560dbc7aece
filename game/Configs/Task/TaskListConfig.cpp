/*
 * Turns the order kinds document into a TaskListConfig, or into a list of problems and no config.
 * Parse walks the list and hands each entry to ReadKind, which reads the plain fields and calls
 * ReadActions for the steps, which in turn uses ReadActionType. They all report into the one
 * ContentProblems made in Parse, and that collection, not their return values, decides the
 * outcome. Reading goes on after a problem so that one run shows as many mistakes as possible. The
 * text and path overloads hand over to ContentReader.
 */
#include "game/Configs/Task/TaskListConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;
using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;
using Task::TaskActionType;

// What keeps an order deliverable and its pay a game. A vehicle waits out an AWAIT step, so an
// endless one loses the vehicle; a list of hundreds of stops never ends within a lifespan; pay
// in the millions buys the whole upgrade bar with one delivery, and negative pay takes money
// for the work.
constexpr size_t kMaxSteps = 20;
// Both time limits are in seconds: ten minutes for one step and one hour for a lifespan.
constexpr float kMaxStepTime = 600.0f;
constexpr float kMaxLifespan = 3600.0f;
constexpr int32_t kMaxReward = 10000;
// At this limit each distance unit adds ten times the base reward.
constexpr float kMaxDistanceBonus = 10.0f;

// Accepts the step type as a name or as a whole number from 0 to 3. The number is range checked
// before the cast, so 4 or -1 never becomes an enum value. An unknown name leaves the first branch
// without returning and ends at the same error as a wrong JSON type.
bool ReadActionType(const ContentReader& step, TaskActionType& out) {
    const Json* value = step.Find("actionType");
    if (!value) {
        step.Error("actionType", "missing");
        return false;
    }
    if (value->is_string()) {
        if (auto t = Task::ParseTaskActionType(value->get<std::string>())) {
            out = *t;
            return true;
        }
    } else if (value->is_number_integer() && value->get<int64_t>() >= 0 && value->get<int64_t>() <= 3) {
        out = static_cast<TaskActionType>(value->get<int64_t>());
        return true;
    }
    step.Error("actionType", "must be \"NONE\", \"PICK_UP\", \"DELIVER\" or \"AWAIT\"");
    return false;
}

// Appends the steps to `out.actions` in file order. A step with a wrong field is appended too,
// which does no harm because its recorded problem makes Parse withhold the config.
bool ReadActions(const ContentReader& kind, TaskConfig& out) {
    const Json* list = kind.List("actions", ContentRule().Required().Of("steps"));
    if (!list)
        return false;
    if (list->size() > kMaxSteps) {
        kind.Error("actions", "has " + std::to_string(list->size()) + " steps; an order takes 1 to " +
                                  std::to_string(kMaxSteps));
        return false;
    }
    bool ok = true;
    // Judged after the loop and only when each step read cleanly. A misspelled DELIVER already has
    // its own error, and a complaint about a lack of delivery would be a second message for the
    // same mistake.
    bool hasDeliver = false;
    for (size_t i = 0; i < list->size(); ++i) {
        const ContentReader step = kind.Item("actions", *list, i);
        if (!step.IsObject()) {
            step.ErrorHere("actions", "must be an object with \"actionType\"");
            ok = false;
            continue;
        }
        TaskActionConfig action;
        // `&=` does not short-circuit, so the time is still checked when the type is wrong and
        // both problems show.
        ok &= ReadActionType(step, action.actionType);
        ok &=
            step.Float("time", action.time, ContentRule().Range(0.0, kMaxStepTime).Split().Unit(" seconds"));
        hasDeliver = hasDeliver || action.actionType == TaskActionType::DELIVER;
        out.actions.push_back(action);
    }
    // The marker stands at the first delivery point and the reward is measured there.
    if (ok && !hasDeliver) {
        kind.Error("actions", "needs at least one DELIVER step");
        ok = false;
    }
    return ok;
}

void ReadKind(const ContentReader& kind, TaskConfig& out) {
    if (!kind.IsObject()) {
        kind.ErrorHere("taskList", "must be an object describing an order kind");
        return;
    }
    kind.String("name", out.name);
    kind.Bool("editName", out.editName);
    // The bounds are compared only when the pair itself was read, so a malformed pair gets no
    // second message. [30, 30] passes as a fixed lifespan, while [30, 20] fails because the
    // shortest exceeds the longest.
    if (kind.Vector2("lifespanRange", out.lifespanRange, ContentRule().Required()) &&
        (!(out.lifespanRange.x > 0.0f) || out.lifespanRange.x > out.lifespanRange.y ||
         out.lifespanRange.y > kMaxLifespan))
        kind.Error("lifespanRange",
                   "must be [shortest, longest] seconds with 0 < shortest <= longest <= 3600");
    kind.Bool("backToSpawn", out.backToSpawn);
    ReadActions(kind, out);
    if (const Json* reward = kind.Find("reward"); !reward) {
        kind.Error("reward", "missing");
    } else {
        std::string problem;
        // The value limits apply only to a reward that parsed; otherwise the parser's own message
        // is reported.
        if (!Core::Score::GoodsRewardVO::TryParse(*reward, out.reward, problem))
            kind.Error("reward", problem);
        else if (out.reward.value < 0 || out.reward.value > kMaxReward)
            kind.Error("reward.value", "must be a whole number from 0 to " + std::to_string(kMaxReward));
    }
    // Below 0 a long drive pays less than nothing.
    kind.Float("distanceBonus", out.distanceBonus, ContentRule().Range(0.0, kMaxDistanceBonus).Split());
    // The bonus divides by it.
    if (kind.Int("distanceUnit", out.distanceUnit, ContentRule().Required()) && out.distanceUnit <= 0)
        kind.Error("distanceUnit", "must be above 0");
}
}  // namespace

TaskListConfig::LoadResult TaskListConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    ContentProblems problems(file);
    const ContentReader r(doc, problems);
    TaskListConfig config;
    if (!r.IsObject()) {
        r.ErrorHere("(document)", "must be an object with \"taskList\"");
        return {std::nullopt, problems.errors};
    }
    if (const Json* list = r.List("taskList", ContentRule().Required().Of("order kinds"));
        list && list->empty()) {
        r.Error("taskList", "needs at least one order kind");
    } else if (list) {
        for (size_t i = 0; i < list->size(); ++i) {
            TaskConfig kind;
            ReadKind(r.Item("taskList", *list, i), kind);
            config.taskList.push_back(std::move(kind));
        }
    }
    // One problem anywhere withholds the whole list. An order's configId is an index into it, so
    // leaving out a single broken kind would shift all the later ones.
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

TaskListConfig::LoadResult TaskListConfig::Parse(std::string_view text, std::string_view file) {
    return ContentReader::ParseText<TaskListConfig>(text, file);
}

TaskListConfig::LoadResult TaskListConfig::Load(std::string_view relativePath) {
    return ContentReader::LoadFile<TaskListConfig>(relativePath);
}

}  // namespace Olvan::Map::Configs
