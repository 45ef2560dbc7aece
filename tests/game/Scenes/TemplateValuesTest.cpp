#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Scenes/TemplateValues.h"

using namespace Engine;

namespace {

// Numbers a double holds but a float cannot are refused like any wrong value; converting them
// would be undefined.
TEST(TemplateValues, NumbersBeyondTheFloatRangeFallBackWithAnError) {
    const auto values = nlohmann::json::parse(R"({
        "big": 1e300, "small": -1e300, "edge": 3.4e38,
        "far": [1e300, 0], "near": [0, -1e39], "fine": [1.5, -2]
    })");
    const Scenes::TemplateValues v(values, "Templates/Test.json");
    LogCapture log;
    EXPECT_EQ(v.Float("big", 2.0f), 2.0f);
    EXPECT_EQ(v.Float("small", 2.0f, -1e38f, 1e38f), 2.0f);
    EXPECT_EQ(v.Float("edge", 2.0f), 3.4e38f);
    EXPECT_EQ(v.Vec2("far", {1, 1}), (Vector2{1, 1}));
    EXPECT_EQ(v.Vec2("near", {1, 1}), (Vector2{1, 1}));
    EXPECT_EQ(v.Vec2("fine", {1, 1}), (Vector2{1.5f, -2}));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"Templates/Test.json: big: expected a number",
                                        "Templates/Test.json: small: expected a number from -1e+38 to 1e+38",
                                        "Templates/Test.json: far: expected [x, y]",
                                        "Templates/Test.json: near: expected [x, y]"}));
}

// The bounds a problem line names are the ones a value may take: 0.1 is within "from 0.1 to
// 100" though the float 0.1f lies a hair above it; and a number too large for any whole type
// never wraps round to a small one.
TEST(TemplateValues, TheBoundsTheLineNamesAreAccepted) {
    const auto values =
        nlohmann::json::parse(R"({"low": 0.1, "high": 100, "below": 0.0999, "huge": 18446744073709551615})");
    const Scenes::TemplateValues v(values, "Templates/Test.json");
    LogCapture log;
    EXPECT_EQ(v.Float("low", 3.0f, 0.1f, 100.0f), 0.1f);
    EXPECT_EQ(v.Float("high", 3.0f, 0.1f, 100.0f), 100.0f);
    EXPECT_EQ(v.Float("below", 3.0f, 0.1f, 100.0f), 3.0f);
    EXPECT_EQ(v.Int("huge", 4, -5, 1000), 4);
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        (std::vector<std::string>{"Templates/Test.json: below: expected a number from 0.1 to 100",
                                  "Templates/Test.json: huge: expected a whole number from -5 to 1000"}));
}

}  // namespace
