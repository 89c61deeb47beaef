/*
 * Checks the easing curves by calling Evaluate directly, without a tween. The tests go from
 * properties shared by the whole enum (end points, names) to hand-computed values, then to the
 * symmetry between the In, Out and InOut forms, and last to the extra parameters of the Back and
 * Elastic curves. AllEases feeds the enum-wide tests, and the ease's name is put in the trace so
 * that a failure inside a loop shows which curve broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

// Relies on the enumerators running from 0 without gaps and on InOutBounce being the last. An ease
// added after it would escape the tests that use this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(engine::EaseName(e)));
        // Equality is exact here, unlike the tolerances below: a rounding residue at either end
        // would leave a finished tween slightly off its target.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Two worked rows: InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375, and InExpo at 0.5 is 2^(10 *
    // (0.5 - 1)) = 2^-5 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
    // Column order matters: the loop reads index 0 as In, 1 as Out and 2 as InOut.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(engine::EaseName(f[0])));
        for (float t : {0.1f, 0.25f, 0.4f, 0.7f}) {
            // For example InQuad(0.75) is 0.5625, so OutQuad(0.25) must be 0.4375.
            EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-5f);
            EXPECT_NEAR(Evaluate(f[2], 1.0f - t), 1.0f - Evaluate(f[2], t), 1e-5f);
        }
    }
}

TEST(Ease, BackOvershootAndElasticShape) {
    // With no overshoot, Back is the cubic; the default overshoot dips below 0 / rises above 1.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 0.0f), Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));

    // Amplitude 1 with period p first comes back to the target at 3p/4; amplitudes below 1 act as 1.
    const float p = 0.4f;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.75f * p, 1.0f, p), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, 0.2f, 0.5f, p), Evaluate(Ease::OutElastic, 0.2f, 1.0f, p));
    // At half a period the sine is at its peak: with p = 0.4, t is 0.2 and the value is 1 + 2^-2 =
    // 1.25.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.5f * p, 1.0f, p), 1.0f);
    // A larger amplitude swings further past the target.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f, 2.0f, 0.3f), Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.3f));
}

TEST(Ease, NamesRoundTripAndParseForgivingly) {
    for (Ease e : AllEases()) EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
    EXPECT_EQ(engine::EaseFromName("outback"), Ease::OutBack);
    EXPECT_EQ(engine::EaseFromName("INOUTSINE"), Ease::InOutSine);
    // A near miss or an empty name gives no value rather than the closest ease.
    EXPECT_FALSE(engine::EaseFromName("OutBackk").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
}
