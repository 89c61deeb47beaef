#pragma once
// A world with one track object carrying a spline, for the track geometry tests.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/track/BezierSpline.h"

namespace track_test {

// A straight along +Z in a track object at the origin: there the side vector is (-1, 0, 0), so the
// lateral offset to the right of travel is simply world x.
class TrackFixture : public ::testing::Test {
protected:
    TrackFixture() {
        track = engine::GameObject::Create("Track");
        spline = track->AddComponent<BezierSpline>();
    }

    // Appends a straight curve of `length` along +Z after the current end.
    void AddStraight(float length, float angleDiff = 0) {
        const glm::vec3 end = spline->points.back();
        spline->AddCurveAtEnd(end + glm::vec3(0, 0, length / 3), end + glm::vec3(0, 0, 2 * length / 3),
                              end + glm::vec3(0, 0, length), angleDiff, {}, {}, {},
                              BezierControlPointMode::Aligned);
    }

    engine::World world;
    engine::GameObject* track = nullptr;
    BezierSpline* spline = nullptr;
};

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline void ExpectValid(const engine::Mesh& mesh) { EXPECT_EQ(mesh.Validate(), ""); }

}  // namespace track_test
