#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/Map/Tasks/TaskReward.h"

using namespace Olvan::Map::Task;
using Olvan::Map::Configs::TaskConfig;

namespace {

TaskConfig Kind(int32_t value, float bonus, int32_t unit) {
    TaskConfig kind;
    kind.reward = {Olvan::Core::Score::GoodsType::PREMIUM_CURRENCY, value};
    kind.distanceBonus = bonus;
    kind.distanceUnit = unit;
    return kind;
}

TEST(TaskRewardTest, PaysBaseRaisedByDistanceTimesIncome) {
    struct Case {
        int32_t v;
        float b;
        int32_t u;
        float d;
        float m;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {10, 0.5f, 100, 250.0f, 1.1f, 24},  // t = 24.75, rounded down once at the end
        {10, 0.5f, 100, 0.0f, 1.0f, 10},    // at the base
        {7, 0.0f, 100, 5000.0f, 1.5f, 10},  // no bonus: distance does nothing; 10.5 -> 10
        {10, 0.3f, 7, 13.0f, 1.0f, 15},     // 13/7*10*0.3 + 10 = 15.57
        {3, 1.0f, 1, 0.999f, 1.0f, 5},      // 5.997, never rounded up
        {-10, 0.0f, 1, 0.0f, 1.05f, -11},   // towards minus infinity, not towards zero
    };
    for (const Case& c : cases) {
        const auto reward = TaskReward::Evaluate(Kind(c.v, c.b, c.u), c.d, c.m);
        EXPECT_EQ(reward.value, c.expected) << "v=" << c.v << " d=" << c.d << " m=" << c.m;
        EXPECT_EQ(reward.type, Olvan::Core::Score::GoodsType::PREMIUM_CURRENCY);
    }
}

TEST(TaskRewardTest, StepsRunInFloatInTheirOwnOrder) {
    // d/u first, then *v, then b*: with these values a different grouping rounds differently.
    const TaskConfig kind = Kind(3, 0.1f, 3);
    const float d = 1.0f;
    volatile float t = d / 3.0f;
    t = t * 3.0f;
    t = 0.1f * t;
    t = t + 3.0f;
    t = 1.1f * t;
    EXPECT_EQ(TaskReward::EvaluateAmount(kind, d, 1.1f), t);
}

TEST(TaskRewardTest, OutOfRangeAmountsSaturate) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(TaskReward::ToWholeAmount(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TaskReward::ToWholeAmount(2147483648.0f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TaskReward::ToWholeAmount(2147483520.0f), 2147483520);  // the largest float below 2^31
    EXPECT_EQ(TaskReward::ToWholeAmount(inf), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TaskReward::ToWholeAmount(-inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TaskReward::ToWholeAmount(-2147483648.0f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TaskReward::ToWholeAmount(-5e9f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TaskReward::ToWholeAmount(std::nanf("")), 0);

    // A huge reward at a huge income still pays the most there is rather than wrapping.
    EXPECT_EQ(
        TaskReward::Evaluate(Kind(std::numeric_limits<int32_t>::max(), 1.0f, 1), 1000.0f, 1000.0f).value,
        std::numeric_limits<int32_t>::max());
    // A distance unit of 0 (content rejects it) pays the end of the range, not garbage.
    EXPECT_EQ(TaskReward::Evaluate(Kind(10, 0.5f, 0), 5.0f, 1.0f).value, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TaskReward::Evaluate(Kind(10, 0.5f, 0), 0.0f, 1.0f).value, 0)
        << "0/0 is no number: pays nothing";
}

}  // namespace
