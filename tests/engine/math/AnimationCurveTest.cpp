/*
 * Checks a keyframed curve: evaluation between and beyond its keys, the factory helpers, key
 * insertion and JSON. Keys are written as time, value, in tangent, out tangent, both in the brace
 * lists and in the JSON arrays. Values between keys are compared with numbers worked by hand or
 * with a separate Bezier evaluation. Curve equality then serves to show that a round trip loses
 * nothing and that a failed read changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using Json = nlohmann::ordered_json;

namespace {

// The same segment written as a cubic Bezier, evaluated by de Casteljau: an independent check of the
// Hermite form.
float BezierReference(const Keyframe& a, const Keyframe& b, float time) {
    // The two keys need different times, since the next line divides by dt.
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    // The inner control points lie a third of the span along each tangent. For keys {0, 0, 0, 2}
    // and {2, 4, -1, 0}, dt is 2 and the points are 0, 4/3, 14/3 and 4; halfway that gives (0 + 4
    // + 14 + 4) / 8 = 2.75.
    const float p0 = a.value, p1 = a.value + a.outTangent * dt / 3, p2 = b.value - b.inTangent * dt / 3, p3 = b.value;
    const float q0 = p0 + (p1 - p0) * s, q1 = p1 + (p2 - p1) * s, q2 = p2 + (p3 - p2) * s;
    const float r0 = q0 + (q1 - q0) * s, r1 = q1 + (q2 - q1) * s;
    return r0 + (r1 - r0) * s;
}

TEST(AnimationCurveTest, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // The tangents 5 and -5 are there to be ignored: with one key there is no segment to bend.
    AnimationCurve one({Keyframe{2, 7, 5, -5}});
    for (float t : {-100.0f, 2.0f, 2.5f, 1e9f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurveTest, HermiteSegmentMatchesKeysAndTangents) {
    const Keyframe a{0, 0, 0, 2}, b{2, 4, -1, 0};
    AnimationCurve curve({a, b});
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 4);
    // Midpoint by hand: 0.5*v0 + 0.125*dt*m0 + 0.5*v1 - 0.125*dt*m1 = 0 + 0.5 + 2 + 0.25.
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 2.75f);
    for (float t : {0.1f, 0.4f, 0.77f, 1.3f, 1.99f}) EXPECT_NEAR(curve.Evaluate(t), BezierReference(a, b, t), 1e-5f) << t;
}

TEST(AnimationCurveTest, PicksTheSegmentAroundTheTime) {
    // Spans of unequal length, and a key at time 1 whose in tangent 3 and out tangent -2 differ,
    // so picking the wrong segment or swapping the tangents changes the results.
    const Keyframe k0{0, 0, 0, 0}, k1{1, 10, 3, -2}, k2{3, -4, 1, 1}, k3{4, 0, 0, 0};
    AnimationCurve curve({k0, k1, k2, k3});
    EXPECT_NEAR(curve.Evaluate(0.5f), BezierReference(k0, k1, 0.5f), 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.2f), BezierReference(k1, k2, 2.2f), 1e-5f);
    EXPECT_NEAR(curve.Evaluate(3.9f), BezierReference(k2, k3, 3.9f), 1e-5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), -4);
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysAndTreatsNaNAsTheStart) {
    AnimationCurve curve = AnimationCurve::Linear(1, 5, 3, 9);
    EXPECT_EQ(curve.Evaluate(-10), 5);
    EXPECT_EQ(curve.Evaluate(0.999f), 5);
    EXPECT_EQ(curve.Evaluate(3.001f), 9);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 9);
    // NaN compares false with every number, so an ordinary range check does not catch it; the
    // expected result is the first key's value.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 5);
}

TEST(AnimationCurveTest, Helpers) {
    AnimationCurve linear = AnimationCurve::Linear(0, 2, 4, 10);
    // The slope is (10 - 2) / 4 = 2.
    for (float t : {0.0f, 1.0f, 2.5f, 4.0f}) EXPECT_FLOAT_EQ(linear.Evaluate(t), 2 + 2 * t) << t;

    // Flat tangents make the smoothstep shape.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Smoothstep is 3t^2 - 2t^3, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);

    AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
    EXPECT_EQ(constant.length(), 2u);
    EXPECT_FLOAT_EQ(constant.Evaluate(0.6f), 3);

    // Equal start and end times leave no span to interpolate, so one key remains and it carries
    // the end value 8.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 8).length(), 1u);
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 8).Evaluate(0), 8);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed: time 0 goes in front of 2, and time 1 goes
    // between them. A time already in use or NaN returns -1 and leaves the keys as they were.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.AddKey(std::nanf(""), 1), -1);
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 10);

    // The constructor sorts its input and drops a repeated time, keeping the key listed first:
    // value 3 stays and 30 goes.
    AnimationCurve unsorted({Keyframe{3, 3}, Keyframe{1, 1}, Keyframe{3, 30}, Keyframe{2, 2}});
    ASSERT_EQ(unsorted.length(), 3u);
    EXPECT_EQ(unsorted.keys()[0].time, 1);
    EXPECT_EQ(unsorted.keys()[2].value, 3);
}

TEST(AnimationCurveTest, JsonRoundTrip) {
    // These numbers are all exact in binary, so the text stays short and the curve read back can
    // be compared with ==.
    AnimationCurve curve({Keyframe{0, 1, 0, 0.5f}, Keyframe{0.5f, 2, -1, 1}, Keyframe{1, 0, 2, 0}});
    const Json j = curve.ToJson();
    EXPECT_EQ(j.dump(), R"({"keys":[[0.0,1.0,0.0,0.5],[0.5,2.0,-1.0,1.0],[1.0,0.0,2.0,0.0]]})");
    AnimationCurve back;
    std::string error;
    ASSERT_TRUE(AnimationCurve::FromJson(j, back, error)) << error;
    EXPECT_EQ(back, curve);

    // Plain (unordered) JSON and integer numbers read the same way.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys":[[0,1,2,3]]})"), back, error)) << error;
    EXPECT_EQ(back.keys()[0], (Keyframe{0, 1, 2, 3}));
}

TEST(AnimationCurveTest, JsonErrorsLeaveTheCurveUnchanged) {
    struct Case {
        const char* json;
        const char* error;
    };
    // 1e300 is a valid JSON number but does not fit in a float. The last case repeats a time,
    // which the constructor would drop without complaint but FromJson refuses.
    const Case cases[] = {
        {R"([[0,1,0,0]])", "expected an object"},
        {R"({})", "keys: missing"},
        {R"({"keys": 3})", "keys: expected an array"},
        {R"({"keys": [[0,1,0,0]], "wrap": 1})", "wrap: unknown key"},
        {R"({"keys": [[0,1,0]]})", "keys[0]: expected [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0,1,0,0], [1,"2",0,0]]})", "keys[1]: expected"},
        {R"({"keys": [[0,1,0,0], [1,1e300,0,0]]})", "keys[1]: expected"},
        {R"({"keys": [[0,1,0,0], [1,2,0,0], [1,3,0,0]]})", "keys[2]: time must be greater"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts with keys of its own, so a read that cleared or partly filled the curve before
        // failing would show up.
        AnimationCurve curve = AnimationCurve::Constant(0, 1, 42);
        const AnimationCurve before = curve;
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(Json::parse(c.json), curve, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(curve, before);
    }
}

}  // namespace
