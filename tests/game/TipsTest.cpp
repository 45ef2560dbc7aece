/*
 * Drives the tip cycle end to end in a simulated map scene: a request to the manager schedules a
 * tip, a click pays its reward once, and the pop animation sends the tip back to the pool.
 * Settings go into the fixture's tips config, BuildTips wires manager and pool, and StepSeconds
 * moves time forward between checks. Two tests need no time at all: one draws from the weighted
 * list directly, the other parses a broken config.
 */
#include <gtest/gtest.h>

#include "MapGameTestScene.h"
#include "engine/Animation/AnimatorSystem.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/DI/MapGameInstaller.h"
#include "game/Map/MapGameController.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/TipsControllerPool.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Scenes/MapGameScene.h"

namespace {

using namespace MapGameTest;
using Olvan::Map::Configs::TipsRandomItemConfig;
using Olvan::Map::Tips::TipsController;
using Olvan::Map::Tips::TipsControllerPool;
using Olvan::Map::Tips::TipsManager;

TipsRandomItemConfig Item(int32_t weight, int32_t value) {
    TipsRandomItemConfig item;
    item._weight = weight;
    item.value = value;
    return item;
}

struct TipsScene : MapGameTest::Scene {
    TipsScene() {
        // Chance 1 and a delay of exactly 1 second let tests look just before and just after the
        // tip is due. Radius 0 puts it on the very position requested, and the single entry makes
        // each reward 7.
        tips.probability = 1.0f;
        tips.timeSpawnRange = {1.0f, 1.0f};
        tips.spawnRadius = 0.0f;
        tips.actionList = {Item(1, 7)};
    }
    void BuildTips() {
        Build([this] {
            scene.CreateGameObject("MapGame")->AddComponent<Olvan::Map::MapGameController>();
            manager = scene.CreateGameObject("Tips")->AddComponent<TipsManager>();
            container.Bind<TipsManager>().FromInstance(manager);
            container.BindPool<TipsControllerPool>(Scenes::MapGameScene::TipTemplate({}, "test tip"), 2);
        });
        // The pool can be resolved only once Build has run the callback that binds it.
        pool = &container.Resolve<TipsControllerPool>();
    }
    std::vector<TipsController*> Shown() {
        std::vector<TipsController*> out;
        for (auto* t : manager->GetComponentsInChildren<TipsController>())
            out.push_back(t);
        return out;
    }
    TipsManager* manager = nullptr;
    TipsControllerPool* pool = nullptr;
};

TEST(Tips, CertainChanceShowsOneTipPerDeliveryAfterItsDelay) {
    TipsScene s;
    s.BuildTips();
    // The first request is due at 1.0 s and the second, made at 0.5 s, at 1.5 s. The checks fall
    // at 0.95 s (none), 1.05 s (one) and 1.55 s (two), so each request must keep its own delay.
    s.manager->TryGenerateTip({3.0f, 4.0f, 0.0f});
    s.StepSeconds(0.5f);
    s.manager->TryGenerateTip({-3.0f, 4.0f, 0.0f});
    s.StepSeconds(0.45f);
    EXPECT_TRUE(s.Shown().empty());
    s.StepSeconds(0.1f);
    ASSERT_EQ(s.Shown().size(), 1u);
    EXPECT_EQ(s.Shown()[0]->transform()->position().x, 3.0f);
    s.StepSeconds(0.5f);
    EXPECT_EQ(s.Shown().size(), 2u);
}

TEST(Tips, ZeroChanceShowsNothing) {
    TipsScene s;
    s.tips.probability = 0.0f;
    s.BuildTips();
    for (int i = 0; i < 50; ++i)
        s.manager->TryGenerateTip({});
    s.StepSeconds(2.0f);
    EXPECT_TRUE(s.Shown().empty());
}

TEST(Tips, TapPaysOnceAndTheReusedTipStartsAfresh) {
    TipsScene s;
    s.BuildTips();
    s.manager->TryGenerateTip({});
    s.StepSeconds(1.1f);
    ASSERT_EQ(s.Shown().size(), 1u);
    TipsController* tip = s.Shown()[0];
    tip->OnClick();
    // No time has passed since the first click, so the tip is still there; paying again would make
    // the balance 14.
    tip->OnClick();
    EXPECT_EQ(s.Balance(), 7);

    s.StepSeconds(1.0f);  // the pop animation ends and sends it home
    EXPECT_TRUE(s.Shown().empty());

    // The list changes after the build and the next reward is 20, so the reward is not kept from
    // the tip's first use.
    s.tips.actionList = {Item(1, 20)};
    s.manager->TryGenerateTip({});
    s.StepSeconds(1.1f);
    ASSERT_EQ(s.Shown().size(), 1u);
    EXPECT_EQ(s.Shown()[0], tip) << "the pool hands the same tip out again";
    EXPECT_FALSE(tip->locked());
    EXPECT_EQ(tip->GetReward(), Coins(20));
    tip->OnClick();
    EXPECT_EQ(s.Balance(), 27);
}

// Tips never expire, so a city left alone fills with them: one nobody taps must come to rest
// and cost the frame nothing, and still pay and pop the moment it is tapped.
TEST(Tips, AnUntappedTipComesToRestAndStillPaysWhenTapped) {
    TipsScene s;
    s.BuildTips();
    s.manager->TryGenerateTip({});
    s.manager->TryGenerateTip({});
    s.StepSeconds(2.0f);
    ASSERT_EQ(s.Shown().size(), 2u);
    const auto& animators = s.runtime.Get<Engine::AnimatorSystem>();
    // Other animators may be asleep too, so this baseline is taken while both tips still move; at
    // rest they must add exactly 2 to it.
    const size_t asleepAtFirst = animators.sleeping();
    Engine::Transform* first = s.Shown()[0]->transform();
    const uint32_t changesAtFirst = first->localChanges();
    s.StepSeconds(1.0f);
    EXPECT_GT(first->localChanges(), changesAtFirst) << "a new tip breathes";

    s.StepSeconds(10.0f);
    EXPECT_EQ(animators.sleeping(), asleepAtFirst + 2);
    const uint32_t changesAtRest = first->localChanges();
    s.StepSeconds(5.0f);
    EXPECT_EQ(first->localChanges(), changesAtRest);
    for (TipsController* tip : s.Shown())
        EXPECT_EQ(tip->transform()->localScale().x, 1.0f) << "at rest at its full size";

    s.Shown()[0]->OnClick();
    EXPECT_EQ(s.Balance(), 7);
    s.StepSeconds(1.0f);
    EXPECT_EQ(s.Shown().size(), 1u) << "the pop still plays and sends it home";
}

TEST(Tips, WeightsDecideTheReward) {
    TipsScene s;
    // Weights 0, 1 and 3 give expected counts of 0, 100 and 300 over 400 draws. The ratio 300 /
    // 100 = 3 may vary from 2.2 to 3.8.
    s.tips.actionList = {Item(0, 100), Item(1, 1), Item(3, 3)};
    s.BuildTips();
    int ones = 0, threes = 0;
    for (int i = 0; i < 400; ++i) {
        const TipsRandomItemConfig* item = Olvan::Core::Utils::RandomUtils::RandomWeight(s.tips.actionList);
        ASSERT_NE(item->value, 100);
        (item->value == 1 ? ones : threes)++;
    }
    EXPECT_NEAR(static_cast<double>(threes) / ones, 3.0, 0.8);
}

TEST(Tips, EmptyListLogsAnErrorAndShowsNoTip) {
    TipsScene s;
    s.tips.actionList.clear();
    s.BuildTips();
    Engine::LogCapture log;
    s.manager->TryGenerateTip({});
    s.StepSeconds(1.5f);
    EXPECT_TRUE(s.Shown().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(Tips, NoTipAfterTheManagerIsGone) {
    TipsScene s;
    s.BuildTips();
    s.manager->TryGenerateTip({});
    // The request is still waiting out its second here. The check below goes through the pool,
    // since the manager no longer exists to be asked.
    Engine::Object::DestroyImmediate(s.manager->gameObject());
    s.StepSeconds(2.0f);
    EXPECT_EQ(s.pool->NumActive(), 0);
}

// Parse gathers its errors instead of stopping at the first. Values 5 and 10000 pass, as the upper
// bound is inclusive, so only entries 1 and 2 are named; the last error concerns the whole list,
// because its four weights are all 0.
TEST(TipsConfig, LoaderNamesBrokenValues) {
    auto result = Olvan::Map::Configs::TipsConfig::Parse(nlohmann::json::parse(R"({
        "probability": 2, "timeSpawnRange": [3, 1],
        "actionList": [{"weight": 0, "value": 5}, {"weight": 0, "value": 2147483647}, {"weight": 0, "value": -1},
                       {"weight": 0, "value": 10000}]})"),
                                                         "T.json");
    EXPECT_EQ(
        result.errors,
        (std::vector<std::string>{
            "T.json: probability: must be a number from 0 to 1",
            "T.json: timeSpawnRange: must be [lower, upper] seconds with 0 <= lower <= upper",
            "T.json: actionList[1].value: must be a whole number from 0 to 10000",
            "T.json: actionList[2].value: must be a whole number from 0 to 10000",
            "T.json: actionList: needs at least one reward with a weight above 0, or no tip can appear"}));
}

}  // namespace
