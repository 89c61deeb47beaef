/*
 * Checks punch and shake tweens, which move a value away and must bring it back to exactly where
 * it began. The fixture's tweens read and write its `value` field, and RunToEnd drives the manager
 * frame by frame while collecting samples for the tests to measure. The shake test also depends on
 * the shared CosmeticRandom, which has to be seeded before a run for the result to repeat.
 * Rotations use local quaternions in place of the fixture's vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PunchShakeTest : public ::testing::Test {
protected:
    // Runs the tween to its end, recording every value written.
    std::vector<glm::vec3> RunToEnd(Tween t) {
        std::vector<glm::vec3> seen;
        t.OnUpdate([&] { seen.push_back(value); });
        // 600 frames are 10 seconds, far more than the 0.5 second tweens used here. The cap keeps
        // a tween that fails to end from hanging the test, and the check below then reports it.
        for (int i = 0; i < 600 && t.IsActive(); ++i) manager.Update(kFrame, kFrame);
        EXPECT_FALSE(t.IsActive());
        return seen;
    }
    Tween Punch(const glm::vec3& punch, float duration, float elasticity) {
        return manager.Punch([this] { return value; }, [this](glm::vec3 v) { value = v; }, punch, duration, 10,
                             elasticity);
    }
    Tween Shake(const glm::vec3& strength) {
        return manager.Shake([this] { return value; }, [this](glm::vec3 v) { value = v; }, 0.5f, strength);
    }

    TweenManager manager;
    // Must stay above `value`, which is initialised from it: members are initialised in
    // declaration order.
    const glm::vec3 start{1, 2, 3};
    glm::vec3 value = start;
};

}  // namespace

TEST_F(PunchShakeTest, PunchSwingsOutAndEndsExactlyAtStart) {
    struct Case {
        float elasticity;
        float lowestBelowStart;  // how far the swings go the other way, at least
    };
    // Full elasticity must swing at least 0.3 to the other side. The 0 in the second case also
    // selects the stricter branch below, where no sample may fall under the start.
    for (const Case c : {Case{1.0f, 0.3f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.elasticity);
        value = start;
        const auto seen = RunToEnd(Punch({0, 1, 0}, 0.5f, c.elasticity));
        // Both begin beyond any real offset, so the first sample replaces them.
        float high = -1e9f, low = 1e9f;
        for (const glm::vec3& v : seen) {
            high = std::max(high, v.y - start.y);
            low = std::min(low, v.y - start.y);
            EXPECT_EQ(v.x, start.x);
        }
        EXPECT_NEAR(high, 1.0f, 0.05f);  // the first swing reaches the punch
        if (c.lowestBelowStart > 0) {
            EXPECT_LT(low, -c.lowestBelowStart);
        } else {
            EXPECT_GE(low, 0.0f);
        }
        EXPECT_EQ(value, start);
    }
}

TEST_F(PunchShakeTest, ShakeMovesOnlyShakingAxesEndsAtStartAndRepeatsWithTheSeed) {
    // Seeded the same way before both runs, since the shake draws from this generator. Without the
    // second seeding the runs would differ.
    CosmeticRandom().InitState(42);
    const auto first = RunToEnd(Shake({1, 0.5f, 0}));
    EXPECT_EQ(value, start);
    float widest = 0;
    for (const glm::vec3& v : first) {
        widest = std::max(widest, std::abs(v.x - start.x));
        EXPECT_EQ(v.z, start.z);
        // The small allowance covers rounding when 2 is subtracted from a value near 2.5.
        EXPECT_LE(std::abs(v.y - start.y), 0.5f + 1e-5f);
    }
    // Without a lower limit, a shake that hardly moved would pass the checks above.
    EXPECT_GT(widest, 0.2f);

    CosmeticRandom().InitState(42);
    value = start;
    EXPECT_EQ(RunToEnd(Shake({1, 0.5f, 0})), first);
}

TEST_F(PunchShakeTest, RotationPunchAndShakeEndAtTheStartRotation) {
    const glm::quat from = Quat::Euler(10, 20, 30);
    glm::quat punched = from, shaken = from;
    float turned = 0;
    // Makes a setter that writes the caller's quaternion and keeps the largest angle from the
    // start. Both tweens share `turned`, so it shows that at least one of them really moved.
    auto track = [&](glm::quat& q) {
        return [&](glm::quat v) {
            q = v;
            turned = std::max(turned, Quat::Angle(from, v));
        };
    };
    Tween punch = manager.PunchRotation([&] { return punched; }, track(punched), {0, 45, 0}, 0.5f);
    Tween shake = manager.ShakeRotation([&] { return shaken; }, track(shaken), 0.5f, {0, 0, 30});
    // 60 frames are one second, twice the length of either tween.
    for (int i = 0; i < 60; ++i) manager.Update(kFrame, kFrame);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_GT(turned, 20.0f);
    EXPECT_EQ(punched, from);
    EXPECT_EQ(shaken, from);
}
