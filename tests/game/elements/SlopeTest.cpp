#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "game/elements/Slope.h"
#include "tests/game/track/TrackFixture.h"

using engine::Mesh;
using Quillo::Slope;
using track_test::ExpectValid;

namespace {

class SlopeTest : public track_test::TrackFixture {
protected:
    SlopeTest() {
        spline->Reset(40, 0);
        spline->baseWidth = 4;
    }
    Slope* MakeSlope(float py, float length, float height = 2) {
        engine::GameObject* go = engine::GameObject::Create("Slope", track->transform());
        go->AddComponent<engine::MeshFilter>();
        auto* slope = go->AddComponent<Slope>();
        slope->Configure(0, py, 5, length, 2, height, *spline);
        return slope;
    }
    static float Floor(const Slope* s, float playerDist) {
        // A player well above the slope, over its centre.
        return s->GetLimmits(-5, 5, 0, 50, playerDist, 1).z;
    }
};

TEST_F(SlopeTest, ANegativeLengthDescendsFromItsFullHeight) {
    Slope* down = MakeSlope(0.5f, -10);
    EXPECT_TRUE(down->inverted());
    EXPECT_FLOAT_EQ(down->splineStartDist(), 5.0f);
    EXPECT_FLOAT_EQ(down->splineEndDist(), 15.0f);
    EXPECT_FLOAT_EQ(Floor(down, 5), 2.5f);
    EXPECT_FLOAT_EQ(Floor(down, 10), 1.5f);  // halfway: py + 1
    EXPECT_FLOAT_EQ(Floor(down, 15), 0.5f);

    Slope* up = MakeSlope(0.5f, 10);
    EXPECT_FALSE(up->inverted());
    EXPECT_FLOAT_EQ(Floor(up, 5), 0.5f);
    EXPECT_FLOAT_EQ(Floor(up, 10), 1.5f);
}

TEST_F(SlopeTest, ARampIsAWallToAPlayerBelowItsTop) {
    Slope* up = MakeSlope(0, 10);
    // Halfway the top is at 1: a player at 0.3 meets the ramp's side, one at 0.9 is on it.
    EXPECT_EQ(up->GetLimmits(-5, 5, -2, 0.3f, 10, 1), glm::vec4(-5, -1, -5, 1000));
    EXPECT_EQ(up->GetLimmits(-5, 5, 0, 0.9f, 10, 1), glm::vec4(-5, 5, 1, 1000));
}

TEST_F(SlopeTest, TheMeshRisesRingByRing) {
    struct Case {
        float length;
        float firstTop, lastTop;
    };
    const Case cases[] = {{10, 0, 2}, {-10, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const Mesh& mesh = *MakeSlope(0, c.length)->GetComponent<engine::MeshFilter>()->sharedMesh;
        ExpectValid(mesh);
        // One vertex per corner, 12 rings, no caps.
        ASSERT_EQ(mesh.vertices.size(), 12u * 4);
        EXPECT_EQ(mesh.GetTriangles(0).size(), 24u * 11);
        EXPECT_NEAR(mesh.vertices[1].y, c.firstTop, 1e-5f);
        EXPECT_NEAR(mesh.vertices[4 * 5 + 1].y, 1.0f, 1e-5f);  // halfway
        EXPECT_NEAR(mesh.vertices[4 * 11 + 2].y, c.lastTop, 1e-5f);
        EXPECT_NEAR(mesh.vertices[4 * 11 + 0].y, 0.0f, 1e-5f);  // the underside stays on the road
        EXPECT_FLOAT_EQ(mesh.uv[4 * 5].y, 10.0f);
    }
    // The top of the rising ramp faces up and back towards the player.
    const Mesh& mesh = *MakeSlope(0, 10)->GetComponent<engine::MeshFilter>()->sharedMesh;
    const glm::vec3 n = mesh.normals[4 * 5 + 1];
    EXPECT_GT(n.y, 0.0f);
    EXPECT_LT(n.z, 0.0f);
}

}  // namespace
