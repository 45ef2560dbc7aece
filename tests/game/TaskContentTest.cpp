/*
 * Feeds JSON text to the loaders for order kinds, customer reactions and customer messages, and
 * checks both the values read and the exact wording of the refusals. Parse takes the text and a
 * file label and returns a result with a config and a list of errors; for a refused document the
 * config is empty and the errors say why. The table-driven tests compare the first error alone,
 * while the tests on broken kinds and on messages compare the whole list, order included. Load
 * works from a file path and also logs what went wrong, so the tests that call it hold a
 * LogCapture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log/Log.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Configs/Task/TaskListConfig.h"

using namespace Olvan::Map::Configs;
using Olvan::Map::Task::TaskActionType;

namespace {

// Between them the two kinds cover the optional fields: the first sets name, backToSpawn and
// distanceBonus, the second leaves all three out. The second also has equal lifespan ends and
// writes one action type as a number, both of which the loader must take.
const char* kGoodList = R"({
  "taskList": [
    {"name": "Drop-off", "lifespanRange": [20, 30], "backToSpawn": true,
     "actions": [{"actionType": "DELIVER"}],
     "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceBonus": 0.5, "distanceUnit": 10},
    {"lifespanRange": [40, 40],
     "actions": [{"actionType": "PICK_UP", "time": 1}, {"actionType": 3, "time": 2.5}, {"actionType": "DELIVER"}],
     "reward": {"type": "PREMIUM_CURRENCY", "value": 2}, "distanceUnit": 1}
  ]})";

TEST(TaskContentTest, ReadsOrderKinds) {
    auto result = TaskListConfig::Parse(std::string_view(kGoodList), "TaskList.json");
    // A refusal has to stop the test here, because the next line dereferences the config. The
    // message checks for an empty error list before it indexes it.
    ASSERT_TRUE(result.config) << (result.errors.empty() ? "" : result.errors[0]);
    const auto& list = result.config->taskList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Drop-off");
    EXPECT_TRUE(list[0].backToSpawn);
    // 0.5, like 2.5 further down, is exact in binary, so plain equality on floats is enough.
    EXPECT_EQ(list[0].distanceBonus, 0.5f);
    EXPECT_EQ(list[0].distanceUnit, 10);
    EXPECT_FALSE(list[1].backToSpawn) << "absent switches stay off";
    EXPECT_EQ(list[1].distanceBonus, 0.0f);
    ASSERT_EQ(list[1].actions.size(), 3u);
    // The document gives this type as the bare number 3, so a type may be written by value as well
    // as by name.
    EXPECT_EQ(list[1].actions[1].actionType, TaskActionType::AWAIT);
    EXPECT_EQ(list[1].actions[1].time, 2.5f);
    EXPECT_EQ(list[1].reward.value, 2);
}

// Holds borrowed pointers; the tables below fill both with string literals, which live as long as
// the program.
struct BadCase {
    const char* doc;
    const char* line;  // the expected "file: field: problem"
};

// Only the first error is compared, because a document may break more than one rule: the DROP case
// names an unknown action and so has no DELIVER step either.
TEST(TaskContentTest, NamesEachProblemOfAnOrderList) {
    // The other fields a kind needs, all valid, so that a case which splices them in can fail only
    // by its actions.
    const std::string kind =
        R"("lifespanRange": [20, 30], "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 10)";
    // A document holding KIND or STEPS21 is a template and not yet valid JSON; the loop below
    // fills it in before parsing. The others are parsed as they stand.
    const std::vector<BadCase> cases = {
        {R"({"taskList": []})", "T.json: taskList: needs at least one order kind"},
        {R"({"tasks": []})", "T.json: taskList: missing"},
        {R"([1])", "T.json: (document): must be an object with \"taskList\""},
        {"{\"taskList\": [{\"actions\": [{\"actionType\": \"PICK_UP\"}], KIND}]}",
         "T.json: taskList[0].actions: needs at least one DELIVER step"},
        {"{\"taskList\": [{\"actions\": [], KIND}]}",
         "T.json: taskList[0].actions: needs at least one DELIVER step"},
        {"{\"taskList\": [{\"actions\": [{\"actionType\": \"DROP\"}], KIND}]}",
         "T.json: taskList[0].actions[0].actionType: must be \"NONE\", \"PICK_UP\", \"DELIVER\" or "
         "\"AWAIT\""},
        {"{\"taskList\": [{\"actions\": [{\"actionType\": \"AWAIT\", \"time\": -1}, {\"actionType\": "
         "\"DELIVER\"}], KIND}]}",
         "T.json: taskList[0].actions[0].time: must be from 0 to 600 seconds"},
        {"{\"taskList\": [{\"actions\": [{\"actionType\": \"AWAIT\", \"time\": 1e30}, {\"actionType\": "
         "\"DELIVER\"}], KIND}]}",
         "T.json: taskList[0].actions[0].time: must be from 0 to 600 seconds"},
        {"{\"taskList\": [{\"actions\": [STEPS21], KIND}]}",
         "T.json: taskList[0].actions: has 21 steps; an order takes 1 to 20"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 1e9],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 1}]})",
         "T.json: taskList[0].lifespanRange: must be [shortest, longest] seconds with 0 < shortest <= "
         "longest "
         "<= 3600"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 2147483647}, "distanceUnit": 1}]})",
         "T.json: taskList[0].reward.value: must be a whole number from 0 to 10000"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": -5}, "distanceUnit": 1}]})",
         "T.json: taskList[0].reward.value: must be a whole number from 0 to 10000"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 1, "distanceBonus": -1}]})",
         "T.json: taskList[0].distanceBonus: must be from 0 to 10"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 0}]})",
         "T.json: taskList[0].distanceUnit: must be above 0"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": -5}]})",
         "T.json: taskList[0].distanceUnit: must be above 0"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}}]})",
         "T.json: taskList[0].distanceUnit: missing"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [30, 20],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 1}]})",
         "T.json: taskList[0].lifespanRange: must be [shortest, longest] seconds with 0 < shortest <= "
         "longest "
         "<= 3600"},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "GOLD", "value": 10}, "distanceUnit": 1}]})",
         "T.json: taskList[0].reward: type: unknown currency \"GOLD\""},
        {R"({"taskList": [{"actions": [{"actionType": "DELIVER"}], "lifespanRange": [20, 30],
            "reward": {"type": "STANDART_CURRENCY", "value": 10}, "distanceUnit": 1, "distanceBonus": "x"}]})",
         "T.json: taskList[0].distanceBonus: must be a finite number"},
    };
    // Twenty-one steps, one more than an order takes. The first pass adds no separator, so the
    // list does not open with a comma.
    std::string steps21;
    for (int i = 0; i < 21; ++i)
        steps21 += std::string(i ? ", " : "") + R"({"actionType": "DELIVER"})";
    for (const BadCase& c : cases) {
        // A copy for this case, since the placeholders are replaced in place and the table is
        // const.
        std::string doc = c.doc;
        // 4 is the length of KIND. A document without the word gives npos and is left as it is.
        if (auto at = doc.find("KIND"); at != std::string::npos)
            doc.replace(at, 4, kind);
        // 7 is the length of STEPS21. The order of the two replacements does not matter, as
        // neither inserted text contains the other placeholder.
        if (auto at = doc.find("STEPS21"); at != std::string::npos)
            doc.replace(at, 7, steps21);
        auto result = TaskListConfig::Parse(std::string_view(doc), "T.json");
        EXPECT_FALSE(result.config) << doc;
        // Stops the test when there is no error at all, because the next line reads the first one.
        // The cases after it are then not run.
        ASSERT_FALSE(result.errors.empty()) << doc;
        EXPECT_EQ(result.errors[0], c.line) << doc;
    }
}

// The playable ranges end where they say: their edges load.
TEST(TaskContentTest, TheEdgesOfEachPlayableRangeLoad) {
    // The first step waits the longest time allowed, 600 seconds.
    std::string steps = R"({"actionType": "AWAIT", "time": 600})";
    // Counts from 1 because the waiting step is already in the text: 1 + 19 makes the 20 steps
    // that are the limit.
    for (int i = 1; i < 20; ++i)
        steps += R"(, {"actionType": "DELIVER"})";
    // The first kind sits on the upper edges: 3600 seconds for both lifespan ends, a bonus of 10
    // and a reward of 10000. The second goes to the low end with a single step, a reward of 0 and
    // a lifespan that starts at half a second.
    const std::string doc = R"({"taskList": [{"actions": [)" + steps +
                            R"(], "lifespanRange": [3600, 3600], "distanceBonus": 10, "distanceUnit": 1,
        "reward": {"type": "STANDART_CURRENCY", "value": 10000}}, {"actions": [{"actionType": "DELIVER"}],
        "lifespanRange": [0.5, 1], "distanceUnit": 1, "reward": {"type": "STANDART_CURRENCY", "value": 0}}]})";
    auto result = TaskListConfig::Parse(std::string_view(doc), "T.json");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good result.
    ASSERT_TRUE(result.config) << result.errors.front();
    EXPECT_EQ(result.config->taskList[0].actions.size(), 20u);
}

// Parsing goes on past a broken kind, so one run tells the author of a list about all of them.
TEST(TaskContentTest, ReportsEveryBrokenKindAndLogsOnLoad) {
    // The first kind has a valid lifespan and nothing else, which leaves three required fields to
    // report. The second is a number where an object belongs.
    auto result =
        TaskListConfig::Parse(std::string_view(R"({"taskList": [{"lifespanRange": [1, 2]}, 7]})"), "T.json");
    EXPECT_FALSE(result.config);
    // The order is part of the check: kind by kind, and within the first kind actions, reward,
    // distanceUnit.
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "T.json: taskList[0].actions: missing",
                                 "T.json: taskList[0].reward: missing",
                                 "T.json: taskList[0].distanceUnit: missing",
                                 "T.json: taskList[1]: must be an object describing an order kind",
                             }));

    // Made after the parse above, so that the count below covers what Load logs and nothing
    // earlier.
    Engine::LogCapture log;
    auto missing = TaskListConfig::Load("Configs/Task/DoesNotExist.json");
    EXPECT_FALSE(missing.config);
    // Exactly one line for one missing file; the next check reads that entry, so a wrong count
    // ends the test.
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    // rfind with a start of 0 can match only at the very beginning, so this is a prefix test.
    // Whatever follows "cannot open" is left free.
    EXPECT_EQ(log.entries()[0].text.rfind("Configs/Task/DoesNotExist.json: (file): cannot open", 0), 0u);
}

// A reaction is picked by weight, so a threshold whose weights add up to nothing would have
// nothing to pick.
TEST(TaskContentTest, ReactionListNeedsAPositiveWeightAtEveryThreshold) {
    // A weight of 0 is fine for CURSE because HEART beside it has 2. The failure ending shows that
    // an ending may have an empty list, which a threshold may not.
    const char* good = R"({
      "fxList": [{"progressTrigger": 0.3, "probability": 1, "actionList": [{"type": "HEART", "weight": 2}, {"type": "CURSE", "weight": 0}]}],
      "postActionSuccess": {"probability": 1, "actionList": [{"type": "MESSAGE_COMPLETED"}]},
      "postActionFail": {"probability": 0, "actionList": []}})";
    auto ok = ProgressActionList::Parse(std::string_view(good), "P.json");
    ASSERT_TRUE(ok.config) << (ok.errors.empty() ? "" : ok.errors[0]);
    ASSERT_EQ(ok.config->fxList.size(), 1u);
    // 0.3 has no exact binary form; the check holds because the value read and the literal round
    // to the same float.
    EXPECT_EQ(ok.config->fxList[0].progressTrigger, 0.3f);
    EXPECT_EQ(ok.config->fxList[0].actionList[0].Type(), ProgressActionTypeFX::HEART);
    EXPECT_EQ(ok.config->fxList[0].actionList[0].Weight(), 2);
    EXPECT_EQ(ok.config->postActionSuccess.actionList[0].Weight(), 1) << "weight defaults to 1";
    EXPECT_TRUE(ok.config->postActionFail.actionList.empty());

    // The first two cases, a lone reaction of weight 0 and an empty list, must give the same line.
    // The negative weight sits in an ending, which shows that the lists there are checked entry by
    // entry too.
    const std::vector<BadCase> cases = {
        {R"({"fxList": [{"progressTrigger": 0.3, "probability": 1, "actionList": [{"type": "HEART", "weight": 0}]}],
            "postActionSuccess": {"probability": 1, "actionList": []}, "postActionFail": {"probability": 1, "actionList": []}})",
         "P.json: fxList[0].actionList: needs a reaction with a weight above 0"},
        {R"({"fxList": [{"progressTrigger": 0.3, "probability": 1, "actionList": []}],
            "postActionSuccess": {"probability": 1, "actionList": []}, "postActionFail": {"probability": 1, "actionList": []}})",
         "P.json: fxList[0].actionList: needs a reaction with a weight above 0"},
        {R"({"fxList": [{"progressTrigger": 1.5, "probability": 1, "actionList": [{"type": "HEART"}]}],
            "postActionSuccess": {"probability": 1, "actionList": []}, "postActionFail": {"probability": 1, "actionList": []}})",
         "P.json: fxList[0].progressTrigger: must lie within 0 and 1"},
        {R"({"fxList": [{"progressTrigger": 0.5, "probability": 1, "actionList": [{"type": "HUG"}]}],
            "postActionSuccess": {"probability": 1, "actionList": []}, "postActionFail": {"probability": 1, "actionList": []}})",
         "P.json: fxList[0].actionList[0].type: unknown reaction \"HUG\""},
        {R"({"fxList": [], "postActionSuccess": {"probability": 1, "actionList": [{"type": "HEART", "weight": -1}]},
            "postActionFail": {"probability": 1, "actionList": []}})",
         "P.json: postActionSuccess.actionList[0].weight: must be 0 or more"},
        {R"({"fxList": [], "postActionSuccess": {"probability": 1, "actionList": []}})",
         "P.json: postActionFail: missing"},
    };
    // These documents hold no placeholders and go in as written. Again only the first error is
    // compared.
    for (const BadCase& c : cases) {
        auto result = ProgressActionList::Parse(std::string_view(c.doc), "P.json");
        EXPECT_FALSE(result.config) << c.doc;
        ASSERT_FALSE(result.errors.empty()) << c.doc;
        EXPECT_EQ(result.errors[0], c.line) << c.doc;
    }
}

// Covers a good pair of lists, then one document in which both lists are broken.
TEST(TaskContentTest, MessageListsMustNotBeEmpty) {
    // The file label is left out here, which is fine because no error line is compared.
    auto ok = ProgressMessageDictionary::Parse(std::string_view(
        R"({"ImpatientMessages": ["Where is it?"], "PositiveReviewMessages": ["Thanks!", "Fast!"]})"));
    ASSERT_TRUE(ok.config);
    EXPECT_EQ(ok.config->PositiveReviewMessages.size(), 2u);

    // An empty list is reported on the list itself, a bad entry by its index. An empty string and
    // a number get the same wording.
    auto bad = ProgressMessageDictionary::Parse(
        std::string_view(R"({"ImpatientMessages": [], "PositiveReviewMessages": ["", 3]})"), "M.json");
    EXPECT_FALSE(bad.config);
    EXPECT_EQ(bad.errors,
              (std::vector<std::string>{"M.json: ImpatientMessages: needs at least one message",
                                        "M.json: PositiveReviewMessages[0]: must be a non-empty string",
                                        "M.json: PositiveReviewMessages[1]: must be a non-empty string"}));
}

}  // namespace

namespace {

// The game's own content must pass its loaders, with every reaction it can draw.
TEST(TaskContentTest, ShippedContentLoads) {
    // Has to exist before the loads, or the errors they log would be missed by the count below.
    Engine::LogCapture log;
    auto list = TaskListConfig::Load();
    auto reactions = ProgressActionList::Load();
    auto messages = ProgressMessageDictionary::Load();
    // Plain expectations for all three, so that one run names every set of content that fails to
    // load. The assertion further down repeats the first check because the list is dereferenced
    // after it.
    EXPECT_TRUE(list.config);
    EXPECT_TRUE(reactions.config);
    EXPECT_TRUE(messages.config);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    ASSERT_TRUE(list.config);
    EXPECT_GE(list.config->taskList.size(), 3u);
}

}  // namespace
