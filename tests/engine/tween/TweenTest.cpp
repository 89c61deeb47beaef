/*
 * Checks the life of a single tween: delay, start, updates, loops, completion and kill, and the
 * handle calls that steer it. The tests make a tween through the manager, advance time by hand and
 * compare the value written, the number of setter calls or the logged callbacks. Ownership is a
 * recurring concern: the manager keeps tweens running even when the handle is dropped, a linked
 * object's death ends them, and handles must tolerate a tween or manager that is gone. Linear
 * easing keeps most expected values easy to work out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void Step(float dt) { manager.Update(dt, dt); }
    // Tweens the fixture's `value` and counts setter calls in `sets`, so a test can tell an
    // untouched value from one rewritten with the same number.
    Tween FloatTo(float end, float duration) {
        return manager
            .To([this] { return value; },
                [this](float v) {
                    value = v;
                    ++sets;
                },
                end, duration)
            .SetEase(Ease::Linear);
    }
    // Records callbacks by name, in order.
    Tween& Logged(Tween& t, const std::string& name) {
        return t.OnStart([this, name] { log.push_back(name + ".start"); })
            .OnStepComplete([this, name] { log.push_back(name + ".step"); })
            .OnComplete([this, name] { log.push_back(name + ".complete"); })
            .OnKill([this, name] { log.push_back(name + ".kill"); });
    }

    TweenManager manager;
    float value = 0;
    int sets = 0;
    std::vector<std::string> log;
};

// A scene-less object that a tween can be linked to.
class Target : public Object {
public:
    float value = 0;
};

}  // namespace

TEST_F(TweenTest, DelayThenValuesReadWhenTheDelayEnds) {
    value = 2;
    Tween t = FloatTo(10, 1).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(sets, 0);  // nothing touched during the delay
    value = 6;           // so the start value is read only now
    Step(0.5f);          // 0.25 s into the tween
    // The start is 6, so a quarter of the way to 10 is 6 + 4 * 0.25 = 7. Had the start been read
    // at creation, it would be 4.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Step(0.75f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float atOneAndAQuarter;
        float atEnd;
    };
    // Incremental starts the second loop where the first ended, so 1.25 seconds give 1 + 0.25 and
    // the end is 2.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        int steps = 0;
        Tween t = FloatTo(1, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        Step(1.25f);
        EXPECT_FLOAT_EQ(value, c.atOneAndAQuarter);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Step(1.0f);
        EXPECT_FLOAT_EQ(value, c.atEnd);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CallbackOrderThroughLoops) {
    std::vector<std::string>& calls = log;
    Tween t = FloatTo(1, 1).SetLoops(2);
    Logged(t, "t").OnUpdate([&] { calls.push_back("update"); });
    Step(0.5f);
    // Crosses from the first loop into the second. OnUpdate still fires once for the step, ahead
    // of the loop's OnStepComplete.
    Step(1.0f);
    Step(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"t.start", "update", "update", "t.step", "update", "t.step",
                                               "t.complete", "t.kill"}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
    Tween t = FloatTo(7, 0);
    Logged(t, "t");
    // Creating the tween completes nothing, even with no duration. The first update does, and a
    // time step of 0 is enough.
    EXPECT_TRUE(t.IsActive());
    Step(0);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
    value = 3;
    // Relative makes the end 3 + 2 = 5. The returned handle is dropped, and the manager still runs
    // the tween.
    FloatTo(2, 1).SetRelative();
    Step(1);
    EXPECT_EQ(value, 5.0f);

    value = 3;
    // From reverses the direction: the value starts at 10 and returns to the 3 it had, passing 6.5
    // halfway.
    FloatTo(10, 1).From();
    EXPECT_EQ(value, 10.0f);  // shown at once
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 6.5f);
    Step(0.5f);
    EXPECT_EQ(value, 3.0f);

    value = 3;
    // The start is relative, 3 + 1 = 4, and the tween returns to the 3 that was current. The 10
    // given to FloatTo plays no part.
    Tween t = FloatTo(10, 1).FromValue(1.0f, true);
    EXPECT_EQ(value, 4.0f);
    // Must exist before the call below for its message to be captured.
    LogCapture capture;
    t.FromValue(glm::vec3(1));  // wrong type: ignored
    EXPECT_TRUE(capture.Contains("different type"));
    Step(1);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, CompleteAndKill) {
    {  // Complete: end values and OnComplete, even from inside the delay.
        Tween t = FloatTo(4, 1).SetDelay(1);
        Logged(t, "a");
        // The delay has not passed, yet the full run of callbacks is still logged: start, step,
        // complete, kill.
        t.Complete();
        EXPECT_EQ(value, 4.0f);
        EXPECT_FALSE(t.IsActive());
    }
    {  // Kill: the value stays, no OnComplete, and the setter never runs again.
        Tween t = FloatTo(0, 1);
        Logged(t, "b");
        Step(0.5f);
        t.Kill();
        EXPECT_FALSE(t.IsActive());
        const int setsAtKill = sets;
        Step(1);
        // Halfway from the 4 left by the block above down to 0.
        EXPECT_FLOAT_EQ(value, 2.0f);
        EXPECT_EQ(sets, setsAtKill);
    }
    {  // Kill(true) completes first.
        Tween t = FloatTo(9, 1);
        Logged(t, "c");
        t.Kill(true);
        EXPECT_EQ(value, 9.0f);
    }
    // Only b lacks step and complete, since it was killed without completing.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.step", "a.complete", "a.kill", "b.start", "b.kill",
                                             "c.start", "c.step", "c.complete", "c.kill"}));
    // Calls on a dead handle are harmless.
    Tween dead;
    dead.Kill();
    dead.Complete();
    // Setters on an empty handle still return a handle, so a chain does not break.
    EXPECT_FALSE(dead.SetEase(Ease::InQuad).IsActive());
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Tween t = FloatTo(1, 1).SetLoops(-1, LoopType::Incremental);
    // An endless tween has no total length and reports -1.
    EXPECT_EQ(t.Duration(), -1.0f);
    Step(2.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // After 2.5 loops the third one is running from 2 to 3, so completing lands on 3.
    t.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseGotoRestartWithoutAutoKill) {
    // Without auto-kill a finished tween stays in the manager, which is what allows the Restart at
    // the end.
    Tween t = FloatTo(1, 1).SetAutoKill(false);
    Step(0.25f);
    t.Pause();
    // Time passing while paused is not made up later: after Play, another 0.25 gives 0.5, not
    // 0.75.
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);

    t.Goto(0.75f);  // jumps and pauses
    EXPECT_FLOAT_EQ(value, 0.75f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    t.Play();
    Step(1);
    EXPECT_EQ(value, 1.0f);
    // Finished and active at once, a state that needs auto-kill to be off.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());

    t.Restart();
    // Restart writes the start value at once, without waiting for an update.
    EXPECT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float real = 0;
    Tween scaled = FloatTo(1, 1);
    manager.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The first argument is scaled time and the second is real time. SetUpdate(true) makes a tween
    // follow the second.
    manager.Update(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_EQ(value, 0.0f);
    // Getting no time is not the same as being paused.
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenTest, ChangesFromInsideCallbacks) {
    // Killing itself from OnUpdate stops it at once.
    Tween self = FloatTo(1, 1);
    self.OnUpdate([&] { self.Kill(); });
    Step(0.25f);
    // The setter ran once before OnUpdate killed the tween.
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(self.IsActive());

    // A tween made during an update first moves on the next one; KillAll from a callback is safe.
    float other = 0;
    // Declared outside the callback so that the handle survives it.
    Tween made;
    Tween first = FloatTo(1, 0.5f).OnComplete([&] {
        made = manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    Tween victim = FloatTo(5, 10);
    // Completes `first`, whose callback creates `made` in the middle of this update. `made` must
    // still read 0 afterwards.
    Step(0.5f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(other, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(other, 0.5f);

    // Clears the manager while it is in the middle of updating. `victim` lasts 10 seconds, so it
    // is still running and has to be ended by this call.
    made.OnUpdate([&] { manager.KillAll(); });
    Step(0.1f);
    EXPECT_FALSE(made.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(manager.activeCount(), 0);
}

TEST_F(TweenTest, LinkedTargetDestroyedKillsWithoutTouchingIt) {
    auto target = std::make_unique<Target>();
    Target* raw = target.get();
    Tween t = manager.To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f, 1.0f);
    Logged(t, "t");
    t.SetLink(raw);
    auto other = std::make_unique<Target>();
    Tween keep = manager.To([&] { return other->value; }, [&](float v) { other->value = v; }, 1.0f, 1.0f)
                     .SetLink(other.get());
    Step(0.25f);
    EXPECT_TRUE(manager.IsTweening(raw));

    target.reset();  // freed: a setter call now would be a use after free (caught by ASan)
    // The handle reports the death straight away, before any further update.
    EXPECT_FALSE(t.IsActive());
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"t.start", "t.kill"}));
    EXPECT_TRUE(keep.IsActive());

    // Kills by linked object and returns how many tweens were ended. The `true` completes them
    // first, hence the value 1.
    EXPECT_EQ(manager.Kill(other.get(), true), 1);
    EXPECT_EQ(other->value, 1.0f);
    EXPECT_FALSE(keep.IsActive());
}

TEST_F(TweenTest, HandlesOutliveTheirManager) {
    Tween t;
    {
        TweenManager local;
        t = local.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    // The handle must notice that its manager is gone. The calls after it then have nothing to act
    // on and must simply return.
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Restart();
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
    glm::vec4 colour(0, 0, 0, 1);
    manager.To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    glm::quat q = Quat::identity;
    manager.To([&] { return q; }, [&](glm::quat v) { q = v; }, Quat::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    glm::quat spin = Quat::identity;
    // Each loop adds another 90 degrees to where the last one ended: 225 after 2.5 loops and 270
    // after three.
    manager.To([&] { return spin; }, [&](glm::quat v) { spin = v; }, Quat::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Step(0.5f);
    EXPECT_FLOAT_EQ(colour.x, 0.5f);
    EXPECT_FLOAT_EQ(colour.y, 0.25f);
    // Alpha is interpolated like the other channels, here from 1 to 0.
    EXPECT_FLOAT_EQ(colour.w, 0.5f);
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
    Step(2.0f);  // 2.5 s: halfway through the third quarter turn
    EXPECT_NEAR(Quat::Angle(spin, Quat::Euler(0, 225, 0)), 0.0f, 0.05f);
    Step(1.0f);
    EXPECT_NEAR(Quat::Angle(spin, Quat::Euler(0, 270, 0)), 0.0f, 0.05f);
    EXPECT_EQ(colour, glm::vec4(1, 0.5f, 0, 0));
}
