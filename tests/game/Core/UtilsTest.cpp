/*
 * Checks the helpers for random draws, prices, texts and delayed callbacks. The random tests share
 * a fixture that seeds the engine's generator before each test, so even those that measure
 * frequencies give the same result on each run. One of them reseeds on purpose, to learn a draw
 * before the code under test makes it. The routine tests build a runtime and scene of their own
 * and move time by hand, as a delayed callback needs a component to run on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Random/Random.h"
#include "engine/Routines/RoutineScheduler.h"
#include "game/Core/Utils/NumberUtils.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Core/Utils/RoutineUtils.h"
#include "game/Core/Utils/StringUtils.h"

using namespace Olvan::Core::Utils;

namespace {

struct Weighted : IWeighable {
    explicit Weighted(int32_t w) : w(w) {}
    int32_t Weight() const override { return w; }
    int32_t w;
};

class CoreUtils : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Random::InitState(1234); }
};

TEST_F(CoreUtils, UniformDrawBounds) {
    EXPECT_EQ(RandomUtils::Random(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        // For integers the upper end is excluded, so (0, 1) can give nothing but 0. The float and
        // Vector2 forms may return their upper end.
        EXPECT_EQ(RandomUtils::Random(0, 1), 0);
        int32_t r = RandomUtils::Random(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 3);
        float f = RandomUtils::Random(0.0f, 1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        float v = RandomUtils::Random(Engine::Vector2(2.0f, 4.0f));
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 4.0f);
    }
    EXPECT_EQ(RandomUtils::Random(2.0f, 2.0f), 2.0f);
}

TEST_F(CoreUtils, ChanceEnds) {
    int zeroHits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(RandomUtils::GetRandomChance(1.0f));
        // A draw is never below 0, so a negative chance cannot pass. A chance of 0 still can,
        // which makes it unfit as a strict "never".
        EXPECT_FALSE(RandomUtils::GetRandomChance(-0.1f));
        zeroHits += RandomUtils::GetRandomChance(0.0f);
    }
    EXPECT_LT(zeroHits, 5);  // only a draw of exactly 0 passes
}

TEST_F(CoreUtils, PointInCircleStaysInsideTheBall) {
    const Engine::Vector3 c{10, 20, 5};
    bool zMoved = false;
    for (int i = 0; i < 500; ++i) {
        Engine::Vector3 p = RandomUtils::RandomPointInCircle(c, 2.0f);
        // The small allowance covers float rounding, since the points lie at coordinates up to
        // about 22.
        EXPECT_LE(Engine::Vector3::Distance(p, c), 2.0f + 1e-4f);
        // Despite the name, the points also leave the plane of the centre: z varies, so they fill
        // a ball and not a flat disc.
        zMoved = zMoved || p.z != c.z;
    }
    EXPECT_TRUE(zMoved);
}

TEST_F(CoreUtils, RandomItemCoversEveryIndexAndEmptyIsNone) {
    EXPECT_FALSE(RandomUtils::RandomItem(std::vector<int>{}).has_value());
    EXPECT_EQ(RandomUtils::RandomItem(std::vector<int>{7}), 7);
    std::set<int> seen;
    // With three equal items, the chance that 300 draws miss one of them is negligible.
    for (int i = 0; i < 300; ++i)
        seen.insert(*RandomUtils::RandomItem(std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(CoreUtils, WeightedPick) {
    EXPECT_EQ(RandomUtils::RandomWeight(std::vector<Weighted>{}), nullptr);
    // If the weights add up to 0 there is nothing to choose from, and the answer is null, as for
    // an empty list.
    EXPECT_EQ(RandomUtils::RandomWeight(std::vector<Weighted>{Weighted(0), Weighted(0)}), nullptr);

    std::vector<Weighted> zeroFive{Weighted(0), Weighted(5)};
    // A draw of 0 must pass over the leading element of weight 0, so an element is taken only
    // while the draw is strictly below the running sum.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(RandomUtils::RandomWeight(zeroFive), &zeroFive[1]);

    std::vector<Weighted> items{Weighted(1), Weighted(1), Weighted(2)};
    int counts[3] = {0, 0, 0};
    const int n = 20000;
    // The answer points into the list, so subtracting data() gives the index. Expected shares are
    // 2/4 and 1/4; with 20000 draws the 0.02 tolerance is more than five standard deviations.
    for (int i = 0; i < n; ++i)
        ++counts[RandomUtils::RandomWeight(items) - items.data()];
    EXPECT_NEAR(counts[2] / double(n), 0.5, 0.02);
    EXPECT_NEAR(counts[0] / double(n), 0.25, 0.02);

    // Pointer lists answer the pointer; huge weights do not overflow the sum.
    Weighted big1(std::numeric_limits<int32_t>::max()), big2(std::numeric_limits<int32_t>::max());
    // The null entry is skipped, not dereferenced. The two weights add up to 4294967294, which
    // needs a sum wider than 32 bits.
    std::vector<Weighted*> ptrs{nullptr, &big1, &big2};
    for (int i = 0; i < 50; ++i) {
        Weighted* w = RandomUtils::RandomWeight(ptrs);
        EXPECT_TRUE(w == &big1 || w == &big2);
    }
}

TEST_F(CoreUtils, WeightedPickBoundaryBelongsToTheLaterElement) {
    // With weights (1, 1, 2) the draw r lies in [0, 4): r = 1 must pick the second element and
    // r = 2 the third. Find seeds that give those draws and check the pick.
    std::vector<Weighted> items{Weighted(1), Weighted(1), Weighted(2)};
    // Indexed by the draw: running sums of 1, 2 and 4 give r = 0 to the first element, 1 to the
    // second, and 2 and 3 to the third.
    const int expected[4] = {0, 1, 2, 2};
    bool checked[4] = {false, false, false, false};
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        // The first seeding is for looking at the draw, the second rewinds the generator so that
        // RandomWeight gets the same r. This holds as long as RandomWeight makes this draw first.
        Engine::Random::InitState(seed);
        int r = Engine::Random::Range(0, 4);
        Engine::Random::InitState(seed);
        EXPECT_EQ(RandomUtils::RandomWeight(items) - items.data(), expected[r]) << "r = " << r;
        checked[r] = true;
    }
    // Proves that the seeds produced each of the four draws; otherwise a boundary could go
    // untested without notice.
    for (bool c : checked)
        EXPECT_TRUE(c);
}

TEST(NumberUtilsTest, PriceTable) {
    // The price is base * (1 + mult) ^ level, so 100 * 1.5 ^ 2 = 225, and level 0 gives the base.
    // Exact halves go to the even neighbour, which is why 12.5 falls to 12 but 67.5 rises to 68.
    // Results too large for an int32_t stop at its ends, and a NaN gives the maximum.
    struct Case {
        int32_t base;
        float mult;
        int32_t level;
        int32_t price;
    } cases[] = {
        {100, 0.5f, 2, 225},
        {10, 0.25f, 1, 12},    // 12.5 goes to the even 12
        {10, 0.25f, 3, 20},    // 19.53125
        {-10, 0.25f, 1, -12},  // -12.5 goes to -12
        {54, 0.25f, 1, 68},    // 67.5 goes to 68
        {777, 3.0f, 0, 777},
        {100, 1.0f, 40, std::numeric_limits<int32_t>::max()},
        {-100, 1.0f, 40, std::numeric_limits<int32_t>::min()},
        {100, std::numeric_limits<float>::quiet_NaN(), 1, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberUtils::CalculatePrice(c.base, c.mult, c.level), c.price)
            << c.base << " x " << c.mult << " ^ " << c.level;
}

TEST(StringUtilsTest, SignedTexts) {
    EXPECT_EQ(StringUtils::ConvertIntToString(0), "-0");
    EXPECT_EQ(StringUtils::ConvertIntToString(1), "+1");
    EXPECT_EQ(StringUtils::ConvertIntToString(-7), "-7");
    EXPECT_EQ(StringUtils::ConvertIntToString(1234567), "+1234567");
    // The smallest int has no positive counterpart, so code that negates the value before printing
    // would overflow here.
    EXPECT_EQ(StringUtils::ConvertIntToString(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(StringUtilsTest, UniqueIdsAreVersion4) {
    // The 4 that opens the third group and the 8, 9, a or b that opens the fourth are the version
    // and variant marks of a random UUID.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        std::string id = StringUtils::GenerateUniqueID();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
}

// A component with no behaviour, there to start routines on and to serve as a pooled item.
class Host : public Engine::Component {};

TEST(RoutineUtilsTest, DelayedCallbackWaitsScaledTime) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime);
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    int fired = 0;
    host->StartRoutine(RoutineUtils::TimeDelayedCallback([&] { ++fired; }, 1.0f));
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        runtime.loop().Step(0.25f);
    EXPECT_EQ(fired, 0) << "time stands still at scale 0";
    // Also leaves the static time scale at 1 for later tests, as no fixture restores it here.
    Engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i)
        runtime.loop().Step(0.25f);
    EXPECT_EQ(fired, 0);
    // The three steps before came to 0.75 s, and these four reach 1.75 s. The margin keeps the
    // test independent of the exact step that fires, and the extra steps would reveal a second
    // call.
    for (int i = 0; i < 4; ++i)
        runtime.loop().Step(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST(RoutineUtilsTest, DelayedPoolCallbackGetsPoolAndItem) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime);
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    auto* item = scene.CreateGameObject("Item")->AddComponent<Host>();
    Olvan::Core::GeneralMemoryPool<Host>* seenPool = nullptr;
    Host* seenItem = nullptr;
    Olvan::Core::GeneralMemoryPool<Host>* pool = nullptr;  // only passed through
    host->StartRoutine(RoutineUtils::TimeDelayedCallback<Host>(
        [&](Olvan::Core::GeneralMemoryPool<Host>* p, Host* h) {
            seenPool = p;
            seenItem = h;
        },
        0.5f, pool, item));
    // A single step longer than the delay is enough, so the wait is measured in time and not in a
    // number of steps.
    runtime.loop().Step(0.6f);
    EXPECT_EQ(seenItem, item);
    EXPECT_EQ(seenPool, pool);
}

}  // namespace
