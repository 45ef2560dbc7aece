/*
 * Checks how App::AppOptions turns command-line words into settings, and how it turns seconds into
 * frame counts. Parse gives a result that tests false when it refuses, and leaves the reason in
 * the string passed to it, so the refusal test looks at both. The accepting test reuses one
 * variable for three command lines, each parsed afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    auto o = App::AppOptions::Parse(
        {"--gallery", "--screenshot", "out.png", "--at", "2.5", "--seed", "4294967295"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->gallery);
    EXPECT_EQ(o->screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(o->screenshotAt, 2.5);
    // 4294967295 is 2^32 - 1, the largest seed that fits in 32 bits; the refusals below include
    // the next number up.
    EXPECT_EQ(o->seed, 4294967295u);
    // Left unset rather than zero, so the run mode can be told by whether a value is present.
    EXPECT_FALSE(o->headlessSeconds);

    o = App::AppOptions::Parse({"--headless", "60", "--tap", "PlayButton@4", "--tap", "Odd@Name@0.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_DOUBLE_EQ(*o->headlessSeconds, 60.0);
    EXPECT_FALSE(o->screenshot());
    ASSERT_EQ(o->taps.size(), 2u);
    EXPECT_EQ(o->taps[0].object, "PlayButton");
    EXPECT_DOUBLE_EQ(o->taps[0].at, 4.0);
    EXPECT_EQ(o->taps[1].object, "Odd@Name") << "the time is after the last @";
    EXPECT_DOUBLE_EQ(o->taps[1].at, 0.5);
    // No --window was given here, so 540 by 960 is the default size.
    EXPECT_EQ(o->windowWidth, 540);
    EXPECT_EQ(o->windowHeight, 960);

    o = App::AppOptions::Parse({"--window", "1000x600"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 1000);
    EXPECT_EQ(o->windowHeight, 600);
}

TEST(AppOptions, RefusesMistakesWithAReason) {
    const Args bad[] = {
        {"--screenshot"},                            // no file
        {"--screenshot", ""},                        // empty file name
        {"--at", "1"},                               // no screenshot to time
        {"--screenshot", "a.png", "--at", "-1"},     // negative time
        {"--screenshot", "a.png", "--at", "nan"},    // not a number
        {"--screenshot", "a.png", "--at", "inf"},    // endless
        {"--screenshot", "a.png", "--at", "1e300"},  // far too long
        {"--screenshot", "a.png", "--at", "2s"},     // trailing junk
        {"--screenshot", "a.png", "--at", "0x10"},   // hex is not seconds
        {"--screenshot", "a.png", "--at", " 1"},
        {"--headless", "-5"},
        {"--headless"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},  // past 32 bits
        {"--seed", "12x"},
        {"--seed", " 5"},
        {"--seed", "+5"},
        {"--seed", "0x10"},
        {"--screenshot", "a.png", "--headless", "3"},  // two ways to run at once
        {"--fullscreen"},                              // unknown
        {"--headless", "3", "--tap", "PlayButton"},    // no time
        {"--headless", "3", "--tap", "@4"},            // no name
        {"--headless", "3", "--tap", "PlayButton@-1"},
        {"--tap", "PlayButton@4"},  // a window has a player to tap
        {"--window"},
        {"--window", "1000"},
        {"--window", "1000x"},
        {"--window", "x600"},
        {"--window", "-1000x600"},
        {"--window", "100x600"},    // too small to lay out
        {"--window", "99999x600"},  // larger than any screen
        {"--window", "1000x600x2"},
    };
    for (const Args& args : bad) {
        // A new string for each row, so a reason left by an earlier row cannot satisfy the check
        // below.
        std::string error;
        // Prints the first and last words to identify the row. Both exist because no row is empty;
        // a row of one word prints it twice.
        EXPECT_FALSE(App::AppOptions::Parse(args, error)) << args[0] << " " << args.back();
        EXPECT_FALSE(error.empty()) << args[0] << " " << args.back();
    }
}

TEST(AppOptions, SecondsBecomeWholeSixtiethSteps) {
    EXPECT_EQ(App::AppOptions::StepsFor(0.0), 0);
    EXPECT_EQ(App::AppOptions::StepsFor(1.0), 60);
    EXPECT_EQ(App::AppOptions::StepsFor(2.5), 150);
    // 1/120 s is half a frame (60 / 120 = 0.5), and the half goes up to 1.
    EXPECT_EQ(App::AppOptions::StepsFor(1.0 / 120.0), 1);  // rounds to the nearest frame
    EXPECT_EQ(App::AppOptions::StepsFor(-3.0), 0);
    // Overlong times stop at the count for kMaxSeconds, since 1e300 * 60 would fit no integer
    // type.
    EXPECT_EQ(App::AppOptions::StepsFor(1e300), App::AppOptions::StepsFor(App::AppOptions::kMaxSeconds));
}

}  // namespace
