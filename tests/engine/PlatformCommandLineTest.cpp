/*
 * Checks, through tables of text and expected value, which command line texts the two number
 * parsers accept, with an empty optional standing for a refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Platform/CommandLine.h"

namespace {

using Engine::CommandLine;

TEST(CommandLine, NumbersAreWholePlainDecimals) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5},
        {"0", 0.0},
        {"-1", -1.0},
        {".5", 0.5},
        {"1e-3", 1e-3},
        {"86400", 86400.0},
        {"", std::nullopt},
        {"0x10", std::nullopt},  // hex: strtod would read 16
        {" 5", std::nullopt},    // leading blank: strtod would skip it
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"2s", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e400", std::nullopt},  // beyond a double
        {"1,5", std::nullopt},
    };
    // The quotes in the message make blanks and the empty text visible when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::Number(c.text), c.value) << '"' << c.text << '"';
    // The explicit length of 3 carries the NUL and the 5 into the string; without it the text
    // would end at "1" and be a valid number. The literal is split because "\05" would be read as
    // a single octal escape.
    EXPECT_EQ(CommandLine::Number(std::string("1\0"
                                              "5",
                                              3)),
              std::nullopt)
        << "an embedded NUL";
}

// The largest value accepted is 4294967295; one more is refused instead of wrapping round to 0.
// Leading zeros are allowed.
TEST(CommandLine, WholeNumbersAreDigitsWithinThirtyTwoBits) {
    const struct {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"0", 0u},
        {"5", 5u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"+5", std::nullopt},
        {"-1", std::nullopt},
        {"0x10", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::WholeNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
