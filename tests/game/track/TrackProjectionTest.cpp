/*
 * Places points beside a track spline and checks that projecting them gives back the distance,
 * lateral offset and height they were placed with. PlacementPose maps a record to the world and
 * TrackProjection maps it back, so both must agree on axes and signs. The spline has to be
 * complete before Build, and Build has to run before Project can give a real answer.
 */
#include "game/track/TrackProjection.h"

#include "game/elements/AGameplayElement.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using track_test::TrackFixture;
using Quillo::AGameplayElement;

class TrackProjectionTest : public TrackFixture {};

TEST_F(TrackProjectionTest, PlacedPointsProjectBackToTheirRecord) {
    // A straight, then a banked left-hand bend that climbs.
    spline->Reset();
    AddStraight(10.0f);
    const glm::vec3 end = spline->points.back();
    // Right of travel is +x here, so ending 18 towards -x turns left, while y climbs by 3.
    spline->AddCurveAtEnd(end + glm::vec3(0, 1, 12), end + glm::vec3(-6, 2, 22), end + glm::vec3(-18, 3, 28), 25.0f, {},
                          {}, {}, BezierControlPointMode::Aligned);
    TrackProjection projection;
    projection.Build(*spline);
    ASSERT_FALSE(projection.empty());

    struct Case {
        float distance, x, y;
    };
    for (const Case c : {Case{5.0f, 0.0f, 0.0f}, Case{12.3f, 1.5f, 0.4f}, Case{31.0f, -1.8f, 0.0f},
                         Case{45.0f, 1.2f, 0.8f}, Case{58.0f, -0.7f, 2.0f}}) {
        const auto pose = AGameplayElement::PlacementPose(*spline, c.distance, c.x, c.y);
        // Projects each point without a useful hint (-1) and with one 3 too far, such as 8 for a
        // point at 5; both must find the same place.
        for (float hint : {-1.0f, c.distance + 3.0f}) {
            const TrackProjection::TrackPoint p = projection.Project(pose.position, hint);
            EXPECT_NEAR(p.distance, c.distance, 0.1f) << c.distance << " hint " << hint;
            EXPECT_NEAR(p.lateral, c.x, 0.05f) << c.distance;
            EXPECT_NEAR(p.height, c.y, 0.05f) << c.distance;
        }
    }
}

TEST_F(TrackProjectionTest, OnAStraightTheRightIsWorldXAndAnEmptyProjectionGivesZero) {
    const TrackProjection none;
    EXPECT_EQ(none.Project({3, 4, 5}).distance, 0.0f);

    spline->Reset();
    AddStraight(20.0f);
    TrackProjection projection;
    projection.Build(*spline);
    const glm::vec3 start = spline->GetPointInWorldFromdist(0.0f);
    const TrackProjection::TrackPoint p = projection.Project(start + glm::vec3(1.5f, 0.3f, 17.0f));
    EXPECT_NEAR(p.distance, 17.0f, 1e-3f);
    EXPECT_NEAR(p.lateral, 1.5f, 1e-3f);
    EXPECT_NEAR(p.height, 0.3f, 1e-3f);
}

}  // namespace
