/*
 * Checks the wallet: ScoreController holds the balances, raises an event on the bus for each
 * change, plays the score sound for animated gains and passes the amounts to two on-screen
 * counters. The fixture builds real counters, pool and sound manager, and the tests compare four
 * views of one change: the balance, the number of events, the players in use and the shown text.
 * The balance moves at once, while an animated text needs about a second of steps to catch up. The
 * last test covers GoodsRewardVO alone, both its signed text and its JSON parsing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Pools/Template.h"
#include "engine/UI/Text.h"
#include "game/Core/AnimatedNumericLabel.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Core/SFX/SFXManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/MapGameEvents.h"

using namespace Olvan::Core;
using namespace Olvan::Core::Score;
using Olvan::Map::Configs::SFXConfig;
using Olvan::Map::Configs::SFXType;

namespace {

// Listener that the fixture subscribes to SCORE_UPDATED. Starting amounts raise events too, so
// tests that count a later change set count back to 0 after MakeWallet.
struct UpdatesSeen {
    int count = 0;
    Engine::Object* lastSender = nullptr;
    void OnScoreUpdated(Engine::Object* sender, Events::EventArgs*) {
        ++count;
        lastSender = sender;
    }
};

Engine::Template ScoreAudioPlayer() {
    return Engine::Template("AudioPlayer", [](Engine::GameObject& root) {
        auto* source = root.AddComponent<Engine::AudioSource>();
        root.AddComponent<SFX::PooledAudioComponent>()->SetAudioSource(source);
    });
}

// A wallet with two counters, its bus and a sound manager whose score sound has a clip.
class Wallet : public ::testing::Test {
  protected:
    void SetUp() override {
        config.CreateDefaultData();
        // Indexing by the enum value works because CreateDefaultData lists the types in enum
        // order. The clip has 11025 samples at 22050 per second, so it lasts 0.5 s; without a clip
        // the sound would take no player and Sounds() would stay at 0.
        config.config[static_cast<int>(SFXType::SCORE_UPDATED)].clip =
            Engine::AudioClip::Create("coin", 11025, 1, 22050);
        pool.Setup(scene, ScoreAudioPlayer(), 2);
        sfx = std::make_unique<SFX::SFXManager>(&pool, &config);
        // No container runs here to do the start-up calls, so the manager is initialized by hand.
        sfx->Initialize();
        bus.Subscribe(Olvan::Map::MapGameEvents::SCORE_UPDATED, &seen, &UpdatesSeen::OnScoreUpdated);
    }

    ScoreCounter* MakeCounter(const std::string& name) {
        Engine::GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<Engine::Text>();
        auto* label = go->AddComponent<AnimatedNumericLabel>();
        label->SetPostfix(name == "Standard" ? "$" : "");
        auto* counter = go->AddComponent<ScoreCounter>();
        counter->SetLabel(label);
        return counter;
    }

    ScoreController* MakeWallet(std::vector<GoodsRewardVO> defaults) {
        // Components must not wake until counters, starting amounts and services are all set,
        // hence the hold until everything is in place.
        runtime.HoldWake();
        Engine::GameObject* go = scene.CreateGameObject("Score");
        standard = MakeCounter("Standard");
        premium = MakeCounter("Premium");
        auto* score = go->AddComponent<ScoreController>();
        score->SetCounters(standard, premium);
        score->SetDefaultScore(std::move(defaults));
        score->SetServices(&bus, sfx.get());
        runtime.ReleaseWake();
        // A step of zero seconds lets the controller start and add its default amounts without
        // moving any clock.
        runtime.loop().Step(0.0f);  // Start
        return score;
    }

    std::string Shown(ScoreCounter* c) { return c->GetComponent<Engine::Text>()->text(); }
    // This is the number of players in use, not a total of sounds played. Read it before stepping
    // past the clip's 0.5 s, after which the player is back in the pool.
    int Sounds() { return pool.NumActive(); }

    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    Events::EventManager bus;
    SFXConfig config;
    SFX::PooledAudioComponent::Pool pool;
    // Declared after pool and config because it keeps working with both by address; members are
    // destroyed in reverse order, so the manager goes first.
    std::unique_ptr<SFX::SFXManager> sfx;
    UpdatesSeen seen;
    ScoreCounter* standard = nullptr;
    ScoreCounter* premium = nullptr;
};

TEST_F(Wallet, StartingAmountsAreAddedQuietlyInOrder) {
    ScoreController* score =
        MakeWallet({{GoodsType::STANDART_CURRENCY, 100}, {GoodsType::STANDART_CURRENCY, 50}});
    EXPECT_EQ(score->GetGoods(GoodsType::STANDART_CURRENCY), 150);
    EXPECT_EQ(score->GetGoods(GoodsType::PREMIUM_CURRENCY), 0);
    // Two entries of one currency are added one after the other, 100 and then 50, and each raises
    // its own event. Nothing merges them beforehand.
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.lastSender, score);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(Shown(standard), "150$");
    EXPECT_EQ(Shown(premium), "0");
}

TEST_F(Wallet, AnimatedRewardCountsUpWithOneSound) {
    ScoreController* score = MakeWallet({{GoodsType::STANDART_CURRENCY, 100}});
    seen.count = 0;
    const GoodsRewardVO reward(GoodsType::STANDART_CURRENCY, 25);
    score->AddGoods(reward, true);
    EXPECT_EQ(score->GetGoods(GoodsType::STANDART_CURRENCY), 125);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(reward.ConvertToString(), "+25$");
    // No step has run since AddGoods, so the text still lags behind a balance that is already 125.
    EXPECT_EQ(Shown(standard), "100$") << "the counter starts from the shown value";
    runtime.loop().Step(0.5f);
    // stoi stops at the "$", so the postfix does no harm here.
    const int midway = std::stoi(Shown(standard));
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 125);
    // Brings the total to 1.1 s, just past the one-second count, so the text must have landed on
    // the exact balance.
    runtime.loop().Step(0.6f);
    EXPECT_EQ(Shown(standard), "125$");
}

TEST_F(Wallet, RemovingCountsDownSilentlyAndMayGoNegative) {
    ScoreController* score = MakeWallet({{GoodsType::STANDART_CURRENCY, 10}});
    seen.count = 0;
    score->RemoveGoods({GoodsType::STANDART_CURRENCY, 25}, true);
    // 10 - 25 gives -15: RemoveGoods neither refuses nor stops at zero. A caller that must not
    // overspend has to ask HasEnoughGoods first.
    EXPECT_EQ(score->GetGoods(GoodsType::STANDART_CURRENCY), -15);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(Sounds(), 0);
    runtime.loop().Step(1.1f);
    EXPECT_EQ(Shown(standard), "-15$");
}

TEST_F(Wallet, EnoughGoodsBoundaries) {
    ScoreController* score = MakeWallet({{GoodsType::PREMIUM_CURRENCY, 7}});
    EXPECT_TRUE(score->HasEnoughGoods(GoodsType::PREMIUM_CURRENCY, 7));
    EXPECT_FALSE(score->HasEnoughGoods(GoodsType::PREMIUM_CURRENCY, 8));
    // A currency that was never added counts as 0, and an amount equal to the balance is enough.
    EXPECT_TRUE(score->HasEnoughGoods({GoodsType::STANDART_CURRENCY, 0}));
    EXPECT_FALSE(score->HasEnoughGoods({GoodsType::STANDART_CURRENCY, 1}));
}

TEST_F(Wallet, BalanceSaturatesAtTheEndsOfTheRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    ScoreController* score = MakeWallet({{GoodsType::STANDART_CURRENCY, kMax - 5}});
    // kMax - 5 + 100 would overflow an int32_t; the balance stops at kMax instead of wrapping to a
    // negative number.
    score->AddGoods({GoodsType::STANDART_CURRENCY, 100}, false);
    EXPECT_EQ(score->GetGoods(GoodsType::STANDART_CURRENCY), kMax);
    score->RemoveGoods({GoodsType::PREMIUM_CURRENCY, kMin}, false);  // -kMin does not fit an int
    EXPECT_EQ(score->GetGoods(GoodsType::PREMIUM_CURRENCY), kMax);
    // From kMax the three removals give 0, then -kMax, which is kMin + 1, and then kMin, where the
    // balance stops.
    score->RemoveGoods({GoodsType::PREMIUM_CURRENCY, kMax}, false);
    score->RemoveGoods({GoodsType::PREMIUM_CURRENCY, kMax}, false);
    score->RemoveGoods({GoodsType::PREMIUM_CURRENCY, kMax}, false);
    EXPECT_EQ(score->GetGoods(GoodsType::PREMIUM_CURRENCY), kMin);

    ScoreVO vo(GoodsType::STANDART_CURRENCY, kMin + 1);
    vo.Remove(10);
    EXPECT_EQ(vo.value(), kMin);
    vo.Add(kMax);  // -1
    vo.Add(kMax);  // kMax - 1
    vo.Add(kMax);
    EXPECT_EQ(vo.value(), kMax);
}

TEST_F(Wallet, BeforeStartNothingChangesButTheSoundStillPlays) {
    runtime.HoldWake();
    // Wake is still held and no counters are set, so this controller is in the state before its
    // start.
    auto* score = scene.CreateGameObject("Score")->AddComponent<ScoreController>();
    score->SetServices(&bus, sfx.get());
    // The balance and the bus stay untouched, but the animated flag alone sets off the sound, so
    // the sound does not prove that goods were added.
    score->AddGoods({GoodsType::STANDART_CURRENCY, 25}, true);
    EXPECT_EQ(score->GetGoods(GoodsType::STANDART_CURRENCY), 0);
    EXPECT_EQ(seen.count, 0);
    EXPECT_EQ(Sounds(), 1);
    runtime.ReleaseWake();
}

TEST(GoodsRewardTest, TextsAndParsing) {
    // Plus is used for values above zero only, so zero gets a minus sign. The "$" belongs to
    // STANDART_CURRENCY; premium amounts have no postfix.
    EXPECT_EQ(GoodsRewardVO(GoodsType::STANDART_CURRENCY, 0).ConvertToString(), "-0$");
    EXPECT_EQ(GoodsRewardVO(GoodsType::PREMIUM_CURRENCY, 0).ConvertToString(), "-0");
    EXPECT_EQ(GoodsRewardVO(GoodsType::PREMIUM_CURRENCY, 3).ConvertToString(), "+3");
    EXPECT_EQ(GoodsRewardVO(GoodsType::STANDART_CURRENCY, -40).ConvertToString(), "-40$");

    GoodsRewardVO out;
    std::string problem;
    ASSERT_TRUE(
        GoodsRewardVO::TryParse(nlohmann::json{{"type", "PREMIUM_CURRENCY"}, {"value", 3}}, out, problem));
    EXPECT_EQ(out, GoodsRewardVO(GoodsType::PREMIUM_CURRENCY, 3));
    // The type may be a name or a number: rows with type 0 pass that check and fail on the value,
    // while 2 is no known currency. 3000000000 is an integer but lies above 2147483647, so it gets
    // a message of its own.
    struct Bad {
        nlohmann::json json;
        const char* problem;
    } bad[] = {
        {nlohmann::json{{"type", "GOLD"}, {"value", 3}}, "type: unknown currency \"GOLD\""},
        {nlohmann::json{{"type", 2}, {"value", 3}},
         "type: expected \"STANDART_CURRENCY\" or \"PREMIUM_CURRENCY\""},
        {nlohmann::json{{"type", 0}}, "value: missing"},
        {nlohmann::json{{"type", 0}, {"value", 2.5}}, "value: not an integer"},
        {nlohmann::json{{"type", 0}, {"value", 3000000000ll}}, "value: not a 32-bit integer"},
        {nlohmann::json::array(), "not an object with \"type\" and \"value\""},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(GoodsRewardVO::TryParse(b.json, out, problem)) << b.json.dump();
        EXPECT_EQ(problem, b.problem);
    }
}

}  // namespace
