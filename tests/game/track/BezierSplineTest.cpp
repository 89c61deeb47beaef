/*
 * Checks the spline that carries the track: how a distance or a time is turned into a curve index
 * and a local parameter, and what is read from there, such as points, directions, bank angles and
 * width multipliers. Curves are joined at shared anchors, and distances run on from one curve to
 * the next. Edits must keep the point, mode, angle, length and width lists in step. They also
 * notify onChange, with false when a curve is appended or the first one removed and with true when
 * a control point is moved, and the tests record that argument.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "game/track/BezierSpline.h"
#include "tests/game/track/TrackFixture.h"

using engine::AnimationCurve;
using track_test::Near;
using Mode = BezierControlPointMode;

namespace {

// Adds a recorder for onChange to the track fixture. A test calls Watch() after its setup, so that
// changes holds just the notifications of the step under test.
class BezierSplineTest : public track_test::TrackFixture {
protected:
    // Records every onChange argument.
    void Watch() {
        // Assigning a new subscription ends the previous one: AppendingAppliesTheJoinAnchorsMode
        // calls this once per case and still sees a single entry each time.
        m_watch = spline->onChange.Subscribe([this](bool now) { changes.push_back(now); });
    }
    std::vector<bool> changes;

private:
    // Holds the subscription for as long as the fixture lives.
    engine::Subscription m_watch;
};

TEST_F(BezierSplineTest, ResetBuildsOneStraightCurveEndingAtTheOrigin) {
    Watch();
    spline->Reset();  // length 20, offset -20
    EXPECT_EQ(spline->CurveCount(), 1);
    EXPECT_EQ(spline->ControlPointCount(), 4);
    EXPECT_FLOAT_EQ(spline->TotalLength(), 20.0f);
    EXPECT_FLOAT_EQ(spline->FirstCurveStartDist(), 0.0f);
    EXPECT_FLOAT_EQ(spline->FirstCurveEndDist(), 20.0f);
    // The offset of -20 places the start 20 units behind the origin, so here a distance d lies at
    // z = d - 20.
    EXPECT_TRUE(Near(spline->GetPointFromDist(0), glm::vec3(0, 0, -20)));
    EXPECT_TRUE(Near(spline->GetPointFromDist(20), glm::vec3(0, 0, 0)));
    EXPECT_TRUE(Near(spline->GetPointFromDist(5), glm::vec3(0, 0, -15)));
    // There is one mode and one angle per anchor, hence two of each for a single curve, but one
    // width curve per curve.
    EXPECT_EQ(spline->modes, (std::vector<Mode>{Mode::Free, Mode::Aligned}));
    EXPECT_EQ(spline->angles, (std::vector<float>{0, 0}));
    EXPECT_EQ(spline->widthCurves.size(), 1u);
    // Reset notifies nobody, so whoever depends on the spline has to be refreshed in another way
    // after it.
    EXPECT_TRUE(changes.empty());
}

TEST_F(BezierSplineTest, DistancesOutsideTheTrackClampToItsEnds) {
    spline->Reset(20, -20);
    EXPECT_TRUE(Near(spline->GetPointFromDist(spline->TotalLength() + 5), glm::vec3(0, 0, 0)));
    EXPECT_TRUE(Near(spline->GetPointFromDist(-5), glm::vec3(0, 0, -20)));
    // Before the start the curve parameter is extrapolated, not clamped; the point formula clamps it.
    const BezierSpline::SplinePosition before = spline->GetSplineFromDist(-5);
    EXPECT_EQ(before.i, 0);
    // The parameter is distance over curve length: -5 / 20 = -0.25.
    EXPECT_FLOAT_EQ(before.t, -0.25f);
    const BezierSpline::SplinePosition after = spline->GetSplineFromDist(100);
    // Past the end the parameter is clamped to 1, unlike before the start.
    EXPECT_FLOAT_EQ(after.t, 1.0f);
}

TEST_F(BezierSplineTest, ADistanceOnAJoinBelongsToTheEarlierCurve) {
    spline->Reset(20, -20);
    AddStraight(10);
    AddStraight(30);
    // Each entry is the running total of the lengths: 20, 20 + 10, 30 + 30.
    ASSERT_EQ(spline->segmentEndDistance, (std::vector<float>{20, 30, 60}));
    for (int join = 0; join < 2; ++join) {
        const float d = spline->segmentEndDistance[static_cast<std::size_t>(join)];
        const BezierSpline::SplinePosition on = spline->GetSplineFromDist(d);
        EXPECT_EQ(on.i, join);
        // p is the index of the curve's first control point; neighbouring curves share an anchor,
        // so it advances by 3 per curve.
        EXPECT_EQ(on.p, 3 * join);
        EXPECT_FLOAT_EQ(on.t, 1.0f);
        const BezierSpline::SplinePosition past = spline->GetSplineFromDist(d + 0.001f);
        EXPECT_EQ(past.i, join + 1);
        EXPECT_NEAR(past.t, 0.0f, 1e-3f);
    }
    // Linear in distance within a curve.
    EXPECT_FLOAT_EQ(spline->GetSplineFromDist(45).t, 0.5f);
    EXPECT_TRUE(Near(spline->GetPointFromDist(45), glm::vec3(0, 0, 25)));
}

TEST_F(BezierSplineTest, AZeroLengthCurveIsNeverSelected) {
    spline->Reset(20, -20);
    const glm::vec3 end = spline->points.back();
    spline->AddCurveAtEnd(end, end, end, 0, {}, {}, {}, Mode::Free);  // Free: the next handle stays put
    AddStraight(10);
    ASSERT_FLOAT_EQ(spline->segmentLengths[1], 0.0f);
    // Curves 0 and 1 both end at 20. The first curve whose end reaches the distance wins, so 20
    // goes to curve 0 and 20.5 goes past both to curve 2; the empty curve is never used to divide
    // by its length.
    EXPECT_EQ(spline->GetSplineFromDist(20).i, 0);
    EXPECT_EQ(spline->GetSplineFromDist(20.5f).i, 2);
    EXPECT_TRUE(Near(spline->GetPointFromDist(25), glm::vec3(0, 0, 5)));
}

TEST_F(BezierSplineTest, DirectionAndNormalOfAStraightAlongZ) {
    spline->Reset(20, -20);
    EXPECT_TRUE(Near(spline->GetDirectionFromDist(10), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(spline->GetNormalFromdist(10), glm::vec3(-1, 0, 0)));
    // Velocity is the curve derivative: 3 * 20/3 per unit of t.
    EXPECT_TRUE(Near(spline->GetVelocityFromdist(10), glm::vec3(0, 0, 20)));
}

TEST_F(BezierSplineTest, WorldQueriesFollowTheTrackObjectsTransform) {
    spline->Reset(20, 0);
    track->transform()->SetLocalPosition(glm::vec3(5, 1, 0));
    track->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));  // +Z now heads +X
    EXPECT_TRUE(Near(spline->GetPointFromDist(10), glm::vec3(0, 0, 10)));  // local space
    // The turn takes the local point (0, 0, 10) to (10, 0, 0), and the position (5, 1, 0) is added
    // to it. Point queries by distance stay local, while direction and normal come back in world
    // space.
    EXPECT_TRUE(Near(spline->GetPointInWorldFromdist(10), glm::vec3(15, 1, 0)));
    EXPECT_TRUE(Near(spline->GetDirectionFromDist(10), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Near(spline->GetNormalFromdist(10), glm::vec3(0, 0, 1)));  // still left of travel
}

TEST_F(BezierSplineTest, AppendingAppliesTheJoinAnchorsMode) {
    struct Case {
        Mode joinMode;
        glm::vec3 expectedHandle;
    };
    // Incoming handle (0, 0, 20), join anchor (0, 0, 30), proposed first handle 5 units away off the line.
    const glm::vec3 proposed(3, 0, 34);
    // The proposed handle is (3, 0, 4) away from the anchor, a distance of 5. Aligned keeps that
    // distance along the incoming line, and Mirrored gives 2 * 30 - 20 = 40.
    const Case cases[] = {
        {Mode::Free, proposed},
        {Mode::Aligned, glm::vec3(0, 0, 35)},   // onto the line, keeping its distance 5
        {Mode::Mirrored, glm::vec3(0, 0, 40)},  // anchor + (anchor - incoming)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.joinMode));
        // A straight of 30 has its handles at 10 and 20, which gives the incoming handle at z =
        // 20.
        spline->Reset(30, 0);
        // Modes are stored per anchor: entry 1 belongs to control point 3, the join.
        spline->modes[1] = c.joinMode;
        Watch();
        spline->AddCurveAtEnd(proposed, glm::vec3(0, 0, 50), glm::vec3(0, 0, 60), 0, {}, {}, {}, Mode::Mirrored);
        EXPECT_TRUE(Near(spline->points[4], c.expectedHandle));
        EXPECT_EQ(spline->modes.back(), Mode::Mirrored);
        // The appended length is measured on the enforced handle.
        const std::vector<glm::vec3>& p = spline->points;
        // The length is the mean of the chord, here 30 from z = 30 to z = 60, and the three sides
        // of the control polygon.
        const float expected = 0.5f * (30.0f + glm::distance(p[3], p[4]) + glm::distance(p[4], p[5]) +
                                       glm::distance(p[5], p[6]));
        EXPECT_FLOAT_EQ(spline->segmentLengths[1], expected);
        EXPECT_FLOAT_EQ(spline->TotalLength(), 30.0f + expected);
        // An append notifies once, with false.
        EXPECT_EQ(changes, std::vector<bool>{false});
        changes.clear();
    }
}

TEST_F(BezierSplineTest, BankAnglesAccumulateAndEaseBetweenAnchors) {
    spline->Reset(20, 0);
    AddStraight(20, 30);
    AddStraight(20, 30);
    // A curve's angle is added to that of the anchor before it: 0, then 0 + 30, then 30 + 30.
    EXPECT_EQ(spline->angles, (std::vector<float>{0, 0, 30, 60}));
    // Curve 1 runs 20..40 from 0 to 30 degrees; the default ease is symmetric with flat ends.
    EXPECT_NEAR(spline->GetAngleFromdist(30), 15.0f, 1e-4f);
    // A quarter of the way, a linear blend would give 7.5 degrees; the flat start of the ease
    // keeps it below that.
    EXPECT_LT(spline->GetAngleFromdist(25), 7.5f);
    EXPECT_NEAR(spline->GetAngleFromdist(50), 45.0f, 1e-4f);
    // The ease curve is authored data: a curve that jumps straight to 1 gives the far anchor's angle.
    spline->easeInOutCurve = AnimationCurve::Constant(0, 1, 1);
    // Distance 21 is just 1/20 into curve 1, yet the constant ease already yields the full 30
    // degrees.
    EXPECT_FLOAT_EQ(spline->GetAngleFromdist(21), 30.0f);
    // The time form interpolates linearly, without the ease.
    EXPECT_FLOAT_EQ(spline->GetAngle(0.5f), 15.0f);  // middle of curve 1
}

TEST_F(BezierSplineTest, SectionBanksTheSideVectorAboutTheDirection) {
    spline->Reset(20, 0);
    const BezierSpline::Section flat = spline->GetSectionFromDist(10);
    EXPECT_TRUE(Near(flat.side, glm::vec3(-1, 0, 0)));
    EXPECT_TRUE(Near(flat.up, glm::vec3(0, 1, 0)));
    // Written straight into the list without a notification; the section reads the angles when it
    // is asked.
    spline->angles = {90, 90};
    const BezierSpline::Section banked = spline->GetSectionFromDist(10);
    EXPECT_FLOAT_EQ(banked.angle, 90.0f);
    // A positive bank lowers the left side; the frame stays orthonormal.
    EXPECT_TRUE(Near(banked.side, glm::vec3(0, -1, 0)));
    // Fixes the handedness of the frame: up is side cross direction, in that order.
    EXPECT_TRUE(Near(banked.up, glm::cross(banked.side, banked.direction)));
    EXPECT_TRUE(Near(banked.up, glm::vec3(-1, 0, 0)));
}

TEST_F(BezierSplineTest, WidthMultipliersReadTheCurvesAtTheLocalParameter) {
    spline->Reset(20, 0);
    spline->AddCurveAtEnd(glm::vec3(0, 0, 30), glm::vec3(0, 0, 40), glm::vec3(0, 0, 50), 0,
                          AnimationCurve::Linear(0, 0, 1, 2), AnimationCurve::Constant(0, 1, 1),
                          AnimationCurve::Constant(0, 1, -1), Mode::Aligned);
    EXPECT_FLOAT_EQ(spline->GetWidthMultiplierFromdist(10), 0.0f);  // curve 0 has none
    // Curve 1 covers 20 to 50, so 35 is t = 0.5, and the linear curve from 0 to 2 gives 1.
    EXPECT_FLOAT_EQ(spline->GetWidthMultiplierFromdist(35), 1.0f);
    EXPECT_FLOAT_EQ(spline->GetLeftWidthMultiplierFromdist(35), 1.0f);
    EXPECT_FLOAT_EQ(spline->GetRightWidthMultiplierFromdist(35), -1.0f);  // not clamped here
    // A list shorter than the curves reads as no multiplier.
    spline->leftWidthCurves.resize(1);
    // Curve 1 no longer has an entry in the left list, and the lookup gives 0 instead of reading
    // past the end.
    EXPECT_FLOAT_EQ(spline->GetLeftWidthMultiplierFromdist(35), 0.0f);
}

TEST_F(BezierSplineTest, RemovingTheFirstCurveKeepsEveryLaterPointInPlace) {
    spline->Reset(30, -30);
    spline->AddCurveAtEnd(glm::vec3(0, 0, 8), glm::vec3(6, 2, 16), glm::vec3(10, 3, 24), 10, {}, {}, {},
                          Mode::Aligned);
    spline->AddCurveAtEnd(glm::vec3(12, 3, 28), glm::vec3(20, 0, 30), glm::vec3(30, 0, 30), -5, {}, {}, {},
                          Mode::Aligned);
    const float total = spline->TotalLength();
    const float firstEnd = spline->FirstCurveEndDist();
    std::vector<float> distances;
    std::vector<glm::vec3> before;
    std::vector<float> anglesBefore;
    // Samples start 0.25 after the first curve, since the removed part has nothing to compare
    // with, and run up to 3 units past the end to cover the clamping there too.
    for (float d = firstEnd + 0.25f; d <= total + 3.0f; d += 1.7f) {
        distances.push_back(d);
        before.push_back(spline->GetPointFromDist(d));
        anglesBefore.push_back(spline->GetAngleFromdist(d));
    }
    Watch();
    spline->RemoveFirstCurve();
    EXPECT_EQ(spline->CurveCount(), 2);
    EXPECT_EQ(spline->modes.size(), 3u);
    EXPECT_EQ(spline->widthCurves.size(), 2u);
    EXPECT_FLOAT_EQ(spline->TotalLength(), total);
    // Distances are not renumbered: the remaining track starts at the old end of the first curve,
    // so distances held elsewhere still mean the same place.
    EXPECT_FLOAT_EQ(spline->FirstCurveStartDist(), firstEnd);
    for (std::size_t k = 0; k < distances.size(); ++k) {
        EXPECT_TRUE(Near(spline->GetPointFromDist(distances[k]), before[k])) << "at " << distances[k];
        EXPECT_FLOAT_EQ(spline->GetAngleFromdist(distances[k]), anglesBefore[k]);
    }
    // The new start clamps like any start.
    EXPECT_TRUE(Near(spline->GetPointFromDist(0), spline->points.front()));
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(BezierSplineTest, TimeQueriesSplitTheParameterEvenlyOverCurves) {
    spline->Reset(20, 0);
    AddStraight(40);
    // Two curves share the range 0 to 1: 0.75 * 2 = 1.5 is curve 1 at t = 0.5, although that curve
    // is twice as long as the first.
    const BezierSpline::SplinePosition mid = spline->GetSplineFromTime(0.75f);
    EXPECT_EQ(mid.i, 1);
    EXPECT_FLOAT_EQ(mid.t, 0.5f);
    // Time 1 must stay on the last curve with t = 1; 1 * 2 = 2 would name a curve that does not
    // exist.
    const BezierSpline::SplinePosition end = spline->GetSplineFromTime(1.0f);
    EXPECT_EQ(end.p, 3);
    EXPECT_FLOAT_EQ(end.t, 1.0f);
    EXPECT_TRUE(Near(spline->GetPoint(0.75f), glm::vec3(0, 0, 40)));
    EXPECT_TRUE(Near(spline->GetPoint(-1.0f), glm::vec3(0, 0, 0)));
    EXPECT_TRUE(Near(spline->GetNormal(0.2f), glm::vec3(-1, 0, 0)));
}

TEST_F(BezierSplineTest, MovingAnAnchorCarriesItsHandlesAndRebuildsNow) {
    spline->Reset(30, 0);
    AddStraight(30);
    Watch();
    spline->SetControlPoint(3, glm::vec3(4, 0, 30));
    // Both handles move by the anchor's own shift of (4, 0, 0), which keeps the bend at the join
    // unchanged.
    EXPECT_TRUE(Near(spline->points[2], glm::vec3(4, 0, 20)));
    EXPECT_TRUE(Near(spline->points[4], glm::vec3(4, 0, 40)));
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Lengths were recomputed from the start.
    EXPECT_GT(spline->segmentLengths[0], 30.0f);
    EXPECT_FLOAT_EQ(spline->segmentEndDistance[1], spline->segmentLengths[0] + spline->segmentLengths[1]);

    // Moving a handle of a mirrored anchor mirrors the other one.
    spline->SetControlPointMode(3, Mode::Mirrored);
    spline->SetControlPoint(4, glm::vec3(6, 1, 40));
    // Mirrored about the anchor: 2 * (4, 0, 30) - (6, 1, 40) = (2, -1, 20).
    EXPECT_TRUE(Near(spline->points[2], glm::vec3(2, -1, 20)));
    // Handles have no mode or angle of their own; control points 2, 3 and 4 all refer to the
    // anchor at 3.
    EXPECT_EQ(spline->GetControlPointMode(4), Mode::Mirrored);
    spline->SetControlPointAngle(2, 12);
    EXPECT_FLOAT_EQ(spline->GetControlPointAngle(3), 12.0f);
}

TEST_F(BezierSplineTest, AddingAndRemovingCurvesKeepsTheListsInStep) {
    spline->Reset(30, 0);
    AddStraight(30);
    // For n curves there are 3n + 1 points, n + 1 modes and angles, and n entries in the per-curve
    // lists. An edit that misses one list would shift the data of the curves behind it.
    auto expectConsistent = [&] {
        const auto curves = static_cast<std::size_t>(spline->CurveCount());
        EXPECT_EQ(spline->points.size(), 3 * curves + 1);
        EXPECT_EQ(spline->modes.size(), curves + 1);
        EXPECT_EQ(spline->angles.size(), curves + 1);
        EXPECT_EQ(spline->segmentLengths.size(), curves);
        EXPECT_EQ(spline->segmentEndDistance.size(), curves);
        EXPECT_EQ(spline->widthCurves.size(), curves);
        EXPECT_EQ(spline->rightWidthCurves.size(), curves);
    };
    spline->AddCurve(-1);  // at the end
    expectConsistent();
    EXPECT_EQ(spline->CurveCount(), 3);
    // The new curve's first handle starts at anchor + (1, 0, 0), then the anchor aligns it.
    EXPECT_TRUE(Near(spline->points[7], glm::vec3(0, 0, 61)));
    spline->AddCurve(0);  // after the first anchor
    expectConsistent();
    EXPECT_EQ(spline->CurveCount(), 4);
    const glm::vec3 lastAnchor = spline->points.back();
    // The argument is a control point index, not a curve index: 6 is the anchor between curves 1
    // and 2.
    spline->RemoveCurve(6);  // inner anchor: its two curves merge
    expectConsistent();
    EXPECT_EQ(spline->CurveCount(), 3);
    spline->RemoveCurve(0);  // first anchor
    expectConsistent();
    spline->RemoveCurve(-1);  // last anchor
    expectConsistent();
    EXPECT_EQ(spline->CurveCount(), 1);
    // Taking the last anchor away leaves a different point at the end of the list.
    EXPECT_NE(spline->points.back(), lastAnchor);
}

TEST_F(BezierSplineTest, QueriesOnAnEmptySplineReportAnErrorAndReturnNeutralValues) {
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(spline->TotalLength(), 0.0f);
    EXPECT_FLOAT_EQ(spline->FirstCurveStartDist(), 0.0f);
    EXPECT_TRUE(Near(spline->GetPointFromDist(3), glm::vec3(0)));
    EXPECT_FLOAT_EQ(spline->GetAngleFromdist(3), 0.0f);
    EXPECT_TRUE(Near(spline->GetPoint(0.5f), glm::vec3(0)));
    spline->RemoveFirstCurve();
    // An empty spline has no anchor to join to, so the append is refused and the lists stay empty.
    spline->AddCurveAtEnd(glm::vec3(1), glm::vec3(2), glm::vec3(3), 0, {}, {}, {}, Mode::Free);
    EXPECT_TRUE(spline->points.empty());
    // A lower bound, since one query may report more than one error.
    EXPECT_GE(log.ErrorCount(), 6);
    EXPECT_TRUE(log.Contains("BezierSpline - "));
}

}  // namespace
