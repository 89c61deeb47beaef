/*
 * Checks a gradient whose colour and alpha come from two separate lists of keys. Most evaluation
 * tests share one three-colour gradient and read it in Blend and in Fixed mode. The rest cover how
 * the constructor repairs bad key times and how JSON is read, where the same kinds of bad times
 * are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/Gradient.h"

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;
using Json = nlohmann::ordered_json;

namespace {

const glm::vec3 kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// Red at 0.2, green at 0.6, blue at 1; alpha 0 at 0, 1 at 0.5.
Gradient ThreeColours(GradientMode mode) {
    // Keys are written value first and time second, the reverse of the JSON arrays. The two lists
    // differ in length and times, so mixing them up would change the results.
    return Gradient({{kRed, 0.2f}, {kGreen, 0.6f}, {kBlue, 1}}, {{0, 0}, {1, 0.5f}}, mode);
}

void ExpectNear(const glm::vec4& got, const glm::vec4& want) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, want, 1e-5f)))
        << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ")";
}

TEST(GradientTest, EmptyIsOpaqueWhite) { ExpectNear(Gradient().Evaluate(0.4f), {1, 1, 1, 1}); }

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    const Gradient g = ThreeColours(GradientMode::Blend);
    struct Case {
        float t;
        glm::vec4 want;
    };
    // At 0.4 the colour is halfway from red (0.2) to green (0.6), and alpha is 0.4 / 0.5 = 0.8. At
    // 0.9 the colour is (0.9 - 0.6) / 0.4 = 0.75 of the way to blue, and alpha stays at its last
    // key.
    const Case cases[] = {
        {-1, {1, 0, 0, 0}},          // before every key
        {0.1f, {1, 0, 0, 0.2f}},     // colour clamped to the first key, alpha blending
        {0.4f, {0.5f, 0.5f, 0, 0.8f}},
        {0.6f, {0, 1, 0, 1}},
        {0.9f, {0, 0.25f, 0.75f, 1}},
        {2, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(g.Evaluate(c.t), c.want);
    }
}

TEST(GradientTest, FixedHoldsEachKeyOverTheSpanEndingAtIt) {
    const Gradient g = ThreeColours(GradientMode::Fixed);
    struct Case {
        float t;
        glm::vec4 want;
    };
    // The first key at or after t wins, so 0.2 is still red and 0.21 is already green. Alpha is 0
    // at time 0 and jumps to 1 just after it, because the next alpha key is the one at 0.5.
    const Case cases[] = {
        {0, {1, 0, 0, 0}},   {0.2f, {1, 0, 0, 1}},  {0.21f, {0, 1, 0, 1}},
        {0.6f, {0, 1, 0, 1}}, {0.61f, {0, 0, 1, 1}}, {5, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(g.Evaluate(c.t), c.want);
    }
}

TEST(GradientTest, KeysAreClampedAndSorted) {
    // Time 3 becomes 1, while -1 and NaN become 0. Sorting then puts red before blue, and the
    // single alpha key holds 0.5 everywhere.
    Gradient g({{kBlue, 3}, {kRed, -1}}, {{0.5f, std::nanf("")}});
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.colorKeys()[0].time, 0);
    EXPECT_EQ(g.colorKeys()[1].time, 1);
    EXPECT_EQ(g.alphaKeys()[0].time, 0);
    ExpectNear(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f});
    ExpectNear(g.Evaluate(std::nanf("")), {1, 0, 0, 0.5f});
}

TEST(GradientTest, JsonRoundTripAndErrors) {
    // Fixed is used because Blend is what a missing mode reads as; a mode lost on the way would go
    // unnoticed with Blend.
    const Gradient g = ThreeColours(GradientMode::Fixed);
    Gradient back;
    std::string error;
    ASSERT_TRUE(Gradient::FromJson(g.ToJson(), back, error)) << error;
    EXPECT_EQ(back, g);

    // Here back still holds the Fixed gradient from above. Leaving out mode and alphaKeys must
    // give Blend and alpha 1, not keep the old settings.
    ASSERT_TRUE(Gradient::FromJson(Json::parse(R"({"colorKeys": [[0, 1, 1, 0]]})"), back, error)) << error;
    EXPECT_EQ(back.mode, GradientMode::Blend);
    ExpectNear(back.Evaluate(0.7f), {1, 1, 0, 1});

    struct Case {
        const char* json;
        const char* error;
    };
    // Times outside 0..1 or out of order are errors here, though the constructor clamps and sorts
    // them.
    const Case cases[] = {
        {R"([])", "expected an object"},
        {R"({"mode": "Smooth"})", "mode: expected"},
        {R"({"colours": []})", "colours: unknown key"},
        {R"({"colorKeys": [[0, 1, 1]]})", "colorKeys[0]: expected [time, r, g, b]"},
        {R"({"alphaKeys": [[0, 1], [1.5, 1]]})", "alphaKeys[1]: time must be within 0..1"},
        {R"({"alphaKeys": [[0.5, 1], [0.25, 1]]})", "alphaKeys[1]: time must not be less"},
        {R"({"alphaKeys": {"t": 0}})", "alphaKeys: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Gradient kept = g;
        EXPECT_FALSE(Gradient::FromJson(Json::parse(c.json), kept, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(kept, g);
    }
}

}  // namespace
