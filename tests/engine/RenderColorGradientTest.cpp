/*
 * Checks colour parsing, formatting and blending, then gradients built on the same colours. A
 * gradient blends its colour keys and its alpha keys as two independent tracks, so the expected
 * alpha often comes from different key times than the colour does. Colours are compared channel by
 * channel with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Render/Color.h"
#include "engine/Render/Gradient.h"

using namespace Engine;

namespace {

void ExpectColor(Color actual, Color expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
    EXPECT_NEAR(actual.a, expected.a, eps);
}

TEST(RenderColor, HexParsing) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    const Case cases[] = {
        {"#5B6170", true, Color::FromBytes(0x5B, 0x61, 0x70)},
        {"5b6170cc", true, Color::FromBytes(0x5B, 0x61, 0x70, 0xCC)},
        {"#fff", true, Color::white()},
        {"", false, {}},
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"#5B6170 ", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = Color::TryParseHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok)
            ExpectColor(*parsed, c.expected);
    }
    ExpectColor(Color::FromHex("nonsense", Color::black()), Color::black());
    // The written form is upper case and carries the alpha byte.
    EXPECT_EQ(Color::FromHex("#5B6170CC").ToHex(), "#5B6170CC");
    // Out-of-range and not-a-number channels still give valid bytes.
    EXPECT_EQ(Color(2.0f, -1.0f, NAN, 0.5f).ToHex(), "#FF000080");
}

TEST(RenderColor, LerpClampsUnlessAskedNotTo) {
    ExpectColor(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1});
    ExpectColor(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    // Going from 0 to 1 by -1 gives -1; alpha stays 1 because both ends are opaque.
    ExpectColor(Color::LerpUnclamped(Color::black(), Color::white(), -1.0f), {-1, -1, -1, 1});
}

TEST(RenderGradient, EvaluatesColourAndAlphaKeysSeparately) {
    Gradient g;
    // Given out of order on purpose: designers' files are not always sorted.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
              {{1.0f, 0.0f}, {0.0f, 0.8f}});
    ExpectColor(g.Evaluate(0.0f), {1, 0, 0, 1});
    // Colour is halfway between red at 0 and green at 0.5; alpha falls from 1 to 0 over 0.8, so it
    // is 1 - 0.25 / 0.8 = 0.6875.
    ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0, 0.6875f});
    ExpectColor(g.Evaluate(0.75f), {0, 0.5f, 0.5f, 0.0625f});
    ExpectColor(g.Evaluate(1.0f), {0, 0, 1, 0});
    // Outside 0..1 and not-a-number clamp to the ends.
    ExpectColor(g.Evaluate(-3.0f), g.Evaluate(0.0f));
    ExpectColor(g.Evaluate(7.0f), g.Evaluate(1.0f));
    ExpectColor(g.Evaluate(NAN), g.Evaluate(0.0f));

    g.mode = Gradient::Mode::Fixed;
    // Fixed mode takes the next key without blending: green from 0.5, and alpha 0 from the key at
    // 0.8.
    ExpectColor(g.Evaluate(0.25f), {0, 1, 0, 0});
}

TEST(RenderGradient, EdgeKeysHoldBeyondTheirTimesAndEmptyKeysAreWhite) {
    Gradient g;
    // A key gives its value first and its time second, so alpha is 0.5 at time 0.6.
    g.SetKeys({{Color::red(), 0.3f}}, {{0.5f, 0.6f}});
    ExpectColor(g.Evaluate(0.0f), {1, 0, 0, 0.5f});
    ExpectColor(g.Evaluate(1.0f), {1, 0, 0, 0.5f});
    g.SetKeys({}, {});
    ExpectColor(g.Evaluate(0.4f), Color::white());
    // The two-colour form runs from time 0 to 1 and blends alpha as well, here from 1 to 0.
    ExpectColor(Gradient(Color::black(), Color::white().WithAlpha(0)).Evaluate(0.5f),
                {0.5f, 0.5f, 0.5f, 0.5f});
}

}  // namespace
