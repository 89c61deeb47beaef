#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "game/elements/Platform.h"
#include "tests/game/track/TrackFixture.h"

using engine::AnimationCurve;
using engine::Mesh;
using Quillo::Platform;
using track_test::ExpectValid;
using track_test::Near;

namespace {

class PlatformTest : public track_test::TrackFixture {
protected:
    PlatformTest() {
        spline->Reset(40, 0);
        spline->baseWidth = 4;
        pattern = engine::GameObject::Create("Pattern", track->transform());
    }

    Platform* MakePlatform(float px, float py, float pz, float length, float width, float height) {
        engine::GameObject* go = engine::GameObject::Create("Platform", pattern->transform());
        go->AddComponent<engine::MeshFilter>();
        auto* platform = go->AddComponent<Platform>();
        platform->Configure(px, py, pz, length, width, height, *spline);
        return platform;
    }
    static const Mesh& MeshOf(const Platform* p) {
        const Mesh& mesh = *p->GetComponent<engine::MeshFilter>()->sharedMesh;
        ExpectValid(mesh);
        return mesh;
    }
    // World-space lateral extent (x on this straight) of the platform's mesh.
    static glm::vec2 LateralSpan(const Platform* p) {
        const Mesh& mesh = MeshOf(p);
        const float origin = p->transform()->position().x;
        glm::vec2 span(1e9f, -1e9f);
        for (const glm::vec3& v : mesh.vertices) {
            span.x = std::min(span.x, origin + v.x);
            span.y = std::max(span.y, origin + v.x);
        }
        return span;
    }

    engine::GameObject* pattern = nullptr;
};

TEST_F(PlatformTest, ABoxOnTheRoadIsCutAtTheRoadsEdges) {
    struct Case {
        float px, py, width, rightMultiplier;
        float minX, maxX;
    };
    const Case cases[] = {
        {3, 0, 4, 0, 1, 2},      // half of it beyond the right edge (x = 2) is cut off
        {0, 0, 2, 0, -1, 1},     // inside: untouched
        {-3, 0, 4, 0, -2, -1},   // the left edge too
        {3, 0, 4, 1, 1, 3},      // the road widened by its right multiplier
        {3, 0, 4, -1, 1, 2},     // a narrower right half does not cut more
        {3, 1, 4, 0, 1, 5},      // a raised deck may hang beside the road
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "px " << c.px << " py " << c.py << " right " << c.rightMultiplier);
        spline->rightWidthCurves[0] = AnimationCurve::Constant(0, 1, c.rightMultiplier);
        const glm::vec2 span = LateralSpan(MakePlatform(c.px, c.py, 10, 5, c.width, 1));
        EXPECT_NEAR(span.x, c.minX, 1e-4f);
        EXPECT_NEAR(span.y, c.maxX, 1e-4f);
    }
}

TEST_F(PlatformTest, ConfigurePlacesTheObjectAndBuildsAnOpenEndedBox) {
    Platform* p = MakePlatform(1, 1.5f, 10, -8, 2, 0.5f);
    EXPECT_TRUE(Near(p->transform()->position(), glm::vec3(1, 1.5f, 10)));
    EXPECT_EQ(p->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(p->splineStartDist(), 10.0f);
    EXPECT_FLOAT_EQ(p->splineEndDist(), 18.0f);  // the length's absolute value
    const Mesh& mesh = MeshOf(p);
    // 8 units at precision 1: 10 rings of 8 vertices, a front cap of 4.
    EXPECT_EQ(mesh.vertices.size(), 10u * 8 + 4);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 24u * 9 + 6);
    // In the object's space: the underside at 0, the top 0.5 above, the box 1 unit to each side.
    EXPECT_TRUE(Near(mesh.vertices[0], glm::vec3(1, 0, 0)));      // right bottom
    EXPECT_TRUE(Near(mesh.vertices[2], glm::vec3(1, 0.5f, 0)));   // right top
    EXPECT_TRUE(Near(mesh.vertices[4], glm::vec3(-1, 0.5f, 0)));  // left top
    EXPECT_TRUE(Near(mesh.vertices[9 * 8], glm::vec3(1, 0, 8)));
    // Each face has its own normals: the two copies of the right-top corner face right and up.
    EXPECT_TRUE(Near(mesh.normals[3], glm::vec3(0, 1, 0)));
    EXPECT_TRUE(Near(mesh.normals[2], glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Near(mesh.normals[80], glm::vec3(0, 0, -1)));  // the cap faces the approaching player
    EXPECT_FLOAT_EQ(mesh.uv[4].x, 0.25f + 0.5f + 2.0f);
    EXPECT_FLOAT_EQ(mesh.uv[4].y, 10.0f);
}

TEST_F(PlatformTest, LimitsAroundARaisedPlatform) {
    struct Case {
        float posX, posY;
        glm::vec4 expected;
    };
    // Centre 0, width 2, underside 1.5, top 2.0; player height 1; incoming range (-5, 5).
    const Case cases[] = {
        {0, 2.05f, {-5, 5, 2.0f, 1000}},   // above: the top is the floor
        {0, 0.4f, {-5, 5, -5, 1.5f}},      // below: the underside is the ceiling
        {-0.5f, 1.0f, {-5, -1, -5, 1000}}, // level with it, left of its centre: it is a wall on the right
        {0.5f, 1.0f, {1, 5, -5, 1000}},
        {-1.0f, 0.4f, {-5, 5, -5, 1000}},  // beside it (on its edge counts as beside)
        {3.0f, 2.05f, {-5, 5, -5, 1000}},
    };
    Platform* p = MakePlatform(0, 1.5f, 10, 10, 2, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.posX << ", " << c.posY);
        const glm::vec4 r = p->GetLimits(-5, 5, c.posX, c.posY, 12, 1);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.z, c.expected.z);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
    }
}

TEST_F(PlatformTest, BordersOnlyForRaisedPlatforms) {
    EXPECT_EQ(MakePlatform(3, 0, 10, 5, 4, 1)->GetBorders(0), glm::vec2(0, 0));
    EXPECT_EQ(MakePlatform(-1, 0, 10, 5, 1, 1)->GetBorders(12), glm::vec2(0, 0));
    EXPECT_EQ(MakePlatform(5, 1, 10, 5, 2, 1)->GetBorders(0), glm::vec2(4, 6));
}

}  // namespace

// A box on the road carries a sign pointing to the side left open; a raised deck shows none.
TEST_F(PlatformTest, TheSideSignPointsToTheOpenSideOfABoxOnTheRoad) {
    struct Case {
        float px, py;
        bool shown;
        float pointsTowardX;  // world x of the sign's right on this straight
    };
    for (const Case c : {Case{-1.0f, 0.0f, true, 1.0f}, Case{1.0f, 0.0f, true, -1.0f}, Case{0.0f, 2.0f, false, 0.0f}}) {
        engine::GameObject* go = engine::GameObject::Create("Platform", pattern->transform());
        go->AddComponent<engine::MeshFilter>();
        auto* platform = go->AddComponent<Platform>();
        engine::GameObject* sign = engine::GameObject::Create("SideHint", go->transform());
        platform->m_sideHint = sign;
        platform->Configure(c.px, c.py, 10.0f, 5.0f, 2.0f, 1.2f, *spline);
        EXPECT_EQ(sign->activeSelf(), c.shown) << c.px;
        if (!c.shown) continue;
        EXPECT_NEAR(sign->transform()->right().x, c.pointsTowardX, 1e-4f) << c.px;
        // On the front face, half way up, facing back along the road.
        EXPECT_NEAR(sign->transform()->position().z, go->transform()->position().z - 0.03f, 1e-3f);
        EXPECT_NEAR(sign->transform()->position().y - go->transform()->position().y, 0.6f, 1e-3f);
        EXPECT_NEAR(sign->transform()->forward().z, 1.0f, 1e-4f);
    }
}
