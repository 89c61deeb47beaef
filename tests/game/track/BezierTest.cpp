/*
 * Checks the cubic and quadratic Bezier formulas against values worked out by hand, including what
 * happens to a parameter outside 0 to 1 and how the length of a cubic is approximated.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/track/Bezier.h"
#include "tests/game/track/TrackFixture.h"

using track_test::Near;

namespace {

const glm::vec3 p0(0, 0, 0), p1(0, 0, 1), p2(1, 0, 2), p3(3, 0, 2);

TEST(BezierTest, CubicClampsTheParameterToTheCurve) {
    EXPECT_TRUE(Near(Bezier::GetPoint(p0, p1, p2, p3, -0.5f), p0));
    EXPECT_TRUE(Near(Bezier::GetPoint(p0, p1, p2, p3, 1.5f), p3));
    // (1/8) p0 + (3/8) p1 + (3/8) p2 + (1/8) p3
    EXPECT_TRUE(Near(Bezier::GetPoint(p0, p1, p2, p3, 0.5f), glm::vec3(0.75f, 0, 1.375f)));
    EXPECT_TRUE(Near(Bezier::GetFirstDerivative(p0, p1, p2, p3, -1.0f), 3.0f * (p1 - p0)));
    EXPECT_TRUE(Near(Bezier::GetFirstDerivative(p0, p1, p2, p3, 2.0f), 3.0f * (p3 - p2)));
}

TEST(BezierTest, ApproximateLengthIsTheMeanOfChordAndPolygon) {
    // Chord |p0 p3| = sqrt(13); polygon 1 + sqrt(2) + 2.
    EXPECT_NEAR(Bezier::GetApproximateLenght(p0, p1, p2, p3), 0.5f * (std::sqrt(13.0f) + 3.0f + std::sqrt(2.0f)),
                1e-5f);
    // On a straight line both measures agree with the true length.
    EXPECT_FLOAT_EQ(Bezier::GetApproximateLenght(p0, glm::vec3(0, 0, 5), glm::vec3(0, 0, 10), glm::vec3(0, 0, 20)),
                    20.0f);
}

TEST(BezierTest, QuadraticPointClampsButItsDerivativeDoesNot) {
    const glm::vec3 a(0, 0, 0), b(1, 0, 0), c(1, 0, 1);
    EXPECT_TRUE(Near(Bezier::GetPoint(a, b, c, 2.0f), c));
    // Extrapolating to t = 2 gives (-2, 0, 4); a clamped parameter would give (0, 0, 2).
    EXPECT_TRUE(Near(Bezier::GetFirstDerivative(a, b, c, 2.0f), 2.0f * (-1.0f) * (b - a) + 4.0f * (c - b)));
}

}  // namespace
