/*
 * Checks that the random source repeats its draws for a repeated seed and keeps them within the
 * range asked for, and that log lines go to whichever sink is installed. The generator and the
 * sink are both reached through static calls, so state outlives a single call: the random tests
 * seed first, and the log test puts the earlier sink back as its last step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/Log/Log.h"
#include "engine/Random/Random.h"

using namespace Engine;

namespace {

TEST(RandomSource, SameSeedSameGame) {
    auto draw = [] {
        std::vector<uint32_t> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(Random::NextUInt());
        return out;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomSource, IntegerDrawsExcludeTheUpperEndAndCoverTheRest) {
    Random::InitState(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    // The draws are seeded, so this never varies between runs.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range answers its lower end";
    EXPECT_EQ(Random::Range(3, 1), 3);
    // The widest range must not overflow on the way.
    for (int i = 0; i < 100; ++i) {
        // The span here is 4294967295, which does not fit in an int32_t.
        int32_t v = Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_LT(v, std::numeric_limits<int32_t>::max());
    }
}

TEST(RandomSource, FloatDrawsStayWithinBothEnds) {
    Random::InitState(9);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(LogLines, CaptureSeesExactLinesByLevelAndRestoresTheSink) {
    std::vector<std::string> outer;
    // The sink writes into outer by reference, so it must be replaced before outer goes out of
    // scope.
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { outer.emplace_back(text); });
    {
        LogCapture capture;
        Log::Info("Completed task: -12");
        Log::Warning("careful");
        Log::Error("Unsupported type: bool");
        EXPECT_EQ(capture.Lines(LogLevel::Info), (std::vector<std::string>{"Completed task: -12"}));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(capture.Contains("Unsupported type: bool"));
        // Only a whole line matches; a prefix does not.
        EXPECT_FALSE(capture.Contains("Unsupported type"));
        EXPECT_TRUE(outer.empty());
    }
    // The capture's scope has ended, so lines reach the outer sink again.
    Log::Info("after");
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
    Log::SetSink(std::move(previous));
}

}  // namespace
