/*
 * Checks how a Sequence lays out tweens, intervals and callbacks on one timeline and plays them as
 * a unit. The fixture's To1 makes linear tweens from 0 to 1, so an expected value is simply the
 * share of the item's time that has passed. Named tweens and Note write to a common log, which the
 * tests compare to prove the order of events. A sequence is built first and then advanced through
 * the manager, because items can be added only before it starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Passes the same time as scaled and unscaled, so the time scale plays no part in this file.
    void Step(float dt) { manager.Update(dt, dt); }
    // A linear tween of `v` to 1 over `duration`, logging its start and completion.
    Tween To1(float& v, float duration, const std::string& name = "") {
        // The getter and setter hold a reference to `v`, so `v` must outlive the tween.
        Tween t = manager.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration).SetEase(Ease::Linear);
        if (!name.empty()) {
            t.OnStart([this, name] { log.push_back(name + ".start"); });
            t.OnComplete([this, name] { log.push_back(name + ".complete"); });
        }
        return t;
    }
    TweenCallback Note(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }

    TweenManager manager;
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
};

class Target : public Object {};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItems) {
    Sequence s = manager.CreateSequence();
    s.Append(To1(a, 1))          // 0 .. 1
        .Join(To1(b, 0.5f))      // 0 .. 0.5
        .AppendInterval(0.5f)    // to 1.5
        .Append(To1(c, 1))       // 1.5 .. 2.5
        .Insert(0.25f, To1(d, 0.5f).SetDelay(0.25f));  // its delay shifts it: 0.5 .. 1
    // The inserted tween ends at 1, inside the timeline, so it does not lengthen the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    // At 0.75, b has been finished since 0.5 and d is (0.75 - 0.5) / 0.5 = half done.
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(c, 0.0f);  // not reached yet
    // Now at 1.75, which is 0.25 into c's slot starting at 1.5.
    Step(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.25f);
    Step(1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());

    // Prepending moves what is already placed; the sequence's own delay comes first.
    a = 0;
    Sequence p = manager.CreateSequence().Append(To1(a, 1)).PrependInterval(1).SetDelay(0.5f);
    // The interval of 1 and the tween of 1 count; the sequence's own delay of 0.5 does not.
    EXPECT_FLOAT_EQ(p.Duration(), 2.0f);
    // Uses up the 0.5 delay and the 1 second interval, so a is just about to move.
    Step(1.5f);
    EXPECT_EQ(a, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrder) {
    Sequence s = manager.CreateSequence();
    s.Append(To1(a, 1, "A"))
        .AppendCallback(Note("at1"))
        .Append(To1(b, 1, "B"))
        .InsertCallback(0, Note("at0"))
        .InsertCallback(0.5f, Note("at0.5"))
        .OnComplete(Note("seq.complete"));
    // 20 steps of 0.125 reach 2.5, past the end at 2. The step is exact in binary, so no rounding
    // shifts an event to another frame.
    for (int i = 0; i < 20; ++i) Step(0.125f);
    // Events at the same time run in the order they were placed: A.start before at0 at time 0, and
    // A.complete, at1, B.start at time 1.
    EXPECT_EQ(log, (std::vector<std::string>{"A.start", "at0", "at0.5", "A.complete", "at1", "B.start",
                                             "B.complete", "seq.complete"}));
}

TEST_F(SequenceTest, ZeroLengthSequenceRunsItsCallbacksOnce) {
    manager.CreateSequence().AppendCallback(Note("x")).AppendCallback(Note("y")).OnComplete(Note("done"));
    Step(0);
    // A second step shows that nothing runs again.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y", "done"}));
}

TEST_F(SequenceTest, Loops) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndAQuarter;
        float atEnd;
        int callbacks;  // the callback at the end of the timeline
    };
    // At 1.25 a yoyo is 0.25 into its way back, hence 0.75. Two loops end where they began, while
    // a third goes forward again, ends at 1 and reaches the callback a second time.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.25f, 1.0f, 2},
        {LoopType::Yoyo, 2, 0.75f, 0.0f, 1},  // not again when the way back sets off from it
        {LoopType::Yoyo, 3, 0.75f, 1.0f, 2},
    };
    for (const Case& k : cases) {
        // Packs both parameters into one number: the tens are the loop type, the units the loop
        // count.
        SCOPED_TRACE(static_cast<int>(k.type) * 10 + k.loops);
        a = 0;
        int hits = 0, steps = 0;
        Sequence s = manager.CreateSequence()
                         .Append(To1(a, 1))
                         .AppendCallback([&] { ++hits; })
                         .SetLoops(k.loops, k.type)
                         .OnStepComplete([&] { ++steps; });
        Step(1.25f);
        EXPECT_FLOAT_EQ(a, k.atOneAndAQuarter);
        for (int i = 0; i < 8; ++i) Step(0.25f);
        EXPECT_FLOAT_EQ(a, k.atEnd);
        EXPECT_EQ(hits, k.callbacks);
        EXPECT_EQ(steps, k.loops);
        // The callbacks refer to this pass's `hits` and `steps`, so the sequence must be over
        // before they go out of scope.
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, NestedSequences) {
    Sequence inner = manager.CreateSequence().Append(To1(b, 1)).Append(To1(c, 1));
    Sequence outer = manager.CreateSequence().Append(To1(a, 1)).Append(inner).SetLoops(2);
    // One second for a and two for the inner sequence, times two loops.
    EXPECT_FLOAT_EQ(outer.Duration(), 6.0f);
    EXPECT_TRUE(inner.IsNested());
    Step(1.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0.0f);
    Step(2.0f);  // 3.5: second loop, everything back to its start first
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    Step(2.5f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteKillAndNestedControl) {
    Tween ta = To1(a, 1, "A");
    Sequence s = manager.CreateSequence().Append(ta).AppendCallback(Note("cb")).Append(To1(b, 1, "B"));
    ta.OnKill(Note("A.kill"));
    s.OnKill(Note("seq.kill"));
    Step(0.5f);
    {
        LogCapture capture;
        // A nested tween cannot be killed through its own handle: the call logs a message and
        // leaves it running.
        ta.Kill();  // the sequence drives it
        EXPECT_TRUE(capture.Contains("inside a sequence"));
        EXPECT_TRUE(ta.IsActive());
        s.Append(To1(c, 1));  // too late: it has started
        EXPECT_TRUE(capture.Contains("only before it starts"));
        EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    }
    // From 0.5, this plays the rest of the timeline at once, in order. A.start is not repeated,
    // and the child's kill is reported before the sequence's.
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A.start", "A.complete", "cb", "B.start", "B.complete", "A.kill",
                                             "seq.kill"}));
    EXPECT_FALSE(ta.IsActive());

    log.clear();
    a = 0;
    Tween tb = To1(a, 1, "A");
    Sequence k = manager.CreateSequence().Append(tb).AppendCallback(Note("cb"));
    Step(0.5f);
    // Unlike Complete, this freezes a at 0.5, skips the remaining callback and takes the nested
    // tween down too.
    k.Kill();
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"A.start"}));
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(SequenceTest, NestedTweenWithDeadTargetIsSkipped) {
    auto target = std::make_unique<Target>();
    float* gone = new float(0);  // stands for state owned by the target
    Tween linked = manager.To([gone] { return *gone; }, [gone](float v) { *gone = v; }, 1.0f, 1.0f)
                       .SetLink(target.get());
    Sequence s = manager.CreateSequence().Append(To1(a, 1)).Join(linked).Append(To1(b, 1));
    Step(0.5f);
    target.reset();
    delete gone;  // a later setter call would be caught by ASan
    Step(1.0f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(a, 1.0f);
    // b still starts at 1: losing the joined tween neither ends the sequence nor shifts what
    // follows.
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(s.IsActive());
}
