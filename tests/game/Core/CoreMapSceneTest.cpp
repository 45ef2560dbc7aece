/*
 * Checks the score counters, sounds and floating text of a fully built map scene while frames are
 * stepped by hand. Each test builds the scene and steps one frame before it reads counters or
 * counts sounds. Coin amounts are expected relative to the score controller's defaults, so tuning
 * those does not break the tests.
 */
#include <string>

#include "CoreSceneFixture.h"
#include "engine/UI/Text.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Fx/FloatingMessageFX.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/MapGameEvents.h"

using namespace Olvan::Core;

namespace {

class CoreMapSceneTest : public CoreSceneFixture {
  protected:
    // Reads the text on screen rather than the score, so it shows the value part way through a
    // count-up.
    std::string Counter(const char* name) {
        return scene.Find(std::string("Canvas/Counters/") + name + "/Amount")
            ->GetComponent<Engine::Text>()
            ->text();
    }
    int PlayingSounds() { return container.Resolve<SFX::PooledAudioComponent::Pool>().NumActive(); }
    // The designers' starting coins, which they tune with the game's pacing.
    int StartingCoins() {
        // The first entry of this type wins, and defaults without one count as 0 coins.
        for (const Score::GoodsRewardVO& g : parts.scoreController->defaultScore())
            if (g.type == Score::GoodsType::STANDART_CURRENCY)
                return g.value;
        return 0;
    }
};

TEST_F(CoreMapSceneTest, CountersShowTheStartingAmountsAndMusicPlays) {
    BuildScene();
    Steps(1, 0.02f);
    EXPECT_EQ(Counter("StandartCurrencyCounter"), std::to_string(StartingCoins()));
    EXPECT_EQ(Counter("PremiumCurrencyCounter"), "5");
    EXPECT_EQ(PlayingSounds(), 1) << "the music";
    EXPECT_EQ(container.Resolve<SFX::PooledAudioComponent::Pool>().NumTotal(), 10);
    EXPECT_EQ(&container.Resolve<Score::ScoreController>(), parts.scoreController);
}

TEST_F(CoreMapSceneTest, RewardCountsUpWithItsSoundAndAFloatingText) {
    BuildScene();
    Steps(1, 0.02f);
    auto& bus = container.Resolve<Events::EventManager>();
    struct Seen {
        int n = 0;
        void On(Engine::Object*, Events::EventArgs*) { ++n; }
    } seen;
    bus.Subscribe(Olvan::Map::MapGameEvents::SCORE_UPDATED, &seen, &Seen::On);

    const Score::GoodsRewardVO reward(Score::GoodsType::STANDART_CURRENCY, 25);
    parts.scoreController->AddGoods(reward, true);
    parts.oneShotFXManager->PlayFloatingMessage({3.0f, 4.0f, 99.0f}, reward.ConvertToString());
    // No frame has been stepped since AddGoods, so the event has to be published inside that call.
    EXPECT_EQ(seen.n, 1);
    EXPECT_EQ(PlayingSounds(), 2) << "music and the score sound";

    auto* fx = parts.mapFXContent->gameObject()->GetComponentInChildren<Fx::FloatingMessageFX>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->text()->text(), "+25$");
    EXPECT_FLOAT_EQ(fx->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(fx->transform()->position().y, 4.0f);
    EXPECT_NE(fx->transform()->position().z, 99.0f) << "keeps its own depth";
    const float startY = fx->text()->transform()->position().y;

    Steps(25, 0.02f);  // half a second
    EXPECT_GT(fx->text()->transform()->position().y, startY) << "the text rises";
    // Strictly between the two ends, 1 to 24 coins above the start, which a counter that jumps
    // straight to its target would fail.
    const int midway = std::stoi(Counter("StandartCurrencyCounter"));
    EXPECT_GT(midway, StartingCoins());
    EXPECT_LT(midway, StartingCoins() + 25);

    // With the 25 steps before, this makes 55 steps or 1.1 s, by when the count and the message
    // must both be finished.
    Steps(30, 0.02f);
    EXPECT_EQ(Counter("StandartCurrencyCounter"), std::to_string(StartingCoins() + 25));
    // fx can still be read because a returned message is deactivated, not destroyed.
    EXPECT_FALSE(fx->gameObject()->activeSelf()) << "back in its pool after its animation";
    EXPECT_EQ(container.Resolve<Fx::FloatingMessageFXPool>().NumActive(), 0);
}

}  // namespace
