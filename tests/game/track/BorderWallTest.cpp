/*
 * Checks the walls swept along the edges of the road. Configure takes a lateral position, a
 * stretch of the spline and a section size, and leaves the result in the MeshFilter beside the
 * wall; the tests then read that mesh. A mesh is a series of four-point rings followed by two end
 * faces of four vertices each, and the vertex indices used here rest on that layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/track/BorderWall.h"
#include "tests/game/track/TrackFixture.h"

using engine::AnimationCurve;
using engine::Mesh;
using Quillo::BorderWall;
using track_test::ExpectValid;
using track_test::Near;

namespace {

// Lays a straight road of 20 units along +Z, so that a vertex's x is its lateral place and its z
// the distance.
class BorderWallTest : public track_test::TrackFixture {
protected:
    BorderWallTest() { spline->Reset(20, 0); }

    BorderWall* MakeWall(float positionX, float positionZ, float length, float width = 0.5f, float height = 0.2f) {
        engine::GameObject* go = engine::GameObject::Create("Wall", track->transform());
        // The mesh is delivered through this filter, so it is added before Configure builds.
        go->AddComponent<engine::MeshFilter>();
        auto* wall = go->AddComponent<BorderWall>();
        wall->Configure(positionX, positionZ, length, width, height, *spline);
        return wall;
    }
    static const Mesh& MeshOf(const BorderWall* wall) {
        // The reference points into the mesh held by the filter; it is good for as long as that
        // mesh is kept.
        const Mesh& mesh = *wall->GetComponent<engine::MeshFilter>()->sharedMesh;
        ExpectValid(mesh);
        return mesh;
    }
    // Lateral range (to the right of travel) and height range of a wall's swept rings.
    struct Span {
        float minX, maxX, minY, maxY;
    };
    static Span SpanOf(const Mesh& mesh) {
        // Starts inside out, so the first vertex sets all four bounds.
        Span s{1e9f, -1e9f, 1e9f, -1e9f};
        // Leaves out the last 8 vertices, the two end faces. Adding 8 on the left avoids an
        // unsigned subtraction that would wrap on a small mesh.
        for (std::size_t v = 0; v + 8 < mesh.vertices.size(); ++v) {
            s.minX = std::min(s.minX, mesh.vertices[v].x);
            s.maxX = std::max(s.maxX, mesh.vertices[v].x);
            s.minY = std::min(s.minY, mesh.vertices[v].y);
            s.maxY = std::max(s.maxY, mesh.vertices[v].y);
        }
        return s;
    }
};

TEST_F(BorderWallTest, APairSitsOnBothEdgesOfTheRoad) {
    // Road width 4: the generator passes -2 (right edge) and +2 (left edge).
    const Mesh& right = MeshOf(MakeWall(-2, 0, 10));
    const Mesh& left = MeshOf(MakeWall(2, 0, 10));
    const Span r = SpanOf(right);
    const Span l = SpanOf(left);
    // A positive position is to the left of travel, which is negative x here. So -2 puts the inner
    // face at x = 2, and the width of 0.5 goes outwards to 2.5.
    EXPECT_NEAR(r.minX, 2.0f, 1e-5f);
    EXPECT_NEAR(r.maxX, 2.5f, 1e-5f);
    EXPECT_NEAR(l.minX, -2.5f, 1e-5f);
    EXPECT_NEAR(l.maxX, -2.0f, 1e-5f);
    EXPECT_NEAR(r.minY, 0.0f, 1e-5f);
    EXPECT_NEAR(r.maxY, 0.2f, 1e-5f);
    // Precision 1 over 10 units: 12 rings, three faces per segment, two end faces.
    EXPECT_EQ(right.vertices.size(), 12u * 4 + 8);
    EXPECT_EQ(right.GetTriangles(0).size(), 11u * 18 + 12);
    // Corner normals are the fixed ones; end faces look along the track.
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(right.normals[4 * 5 + c], BorderWall::predefinedNormals[c]);
    // The rings take up 12 * 4 = 48 vertices, so the start face begins at 48 and the end face at
    // 52.
    EXPECT_TRUE(Near(right.normals[48], glm::vec3(0, 0, -1)));
    EXPECT_TRUE(Near(right.normals[52], glm::vec3(0, 0, 1)));
    EXPECT_FLOAT_EQ(right.uv[4 * 5 + 2].x, 0.25f + 0.2f + 0.5f);
    // Ring 5 lies 5 units along, and v is that distance.
    EXPECT_FLOAT_EQ(right.uv[4 * 5 + 2].y, 5.0f);
}

TEST_F(BorderWallTest, SweptFacesPointAwayFromTheWallsInside) {
    const Mesh& left = MeshOf(MakeWall(2, 0, 10));
    const std::vector<std::uint32_t>& tris = left.GetTriangles(0);
    // Centre of the wall's section at the first ring.
    const glm::vec3 centre(-2.25f, 0.1f, 0.5f);
    for (std::size_t t = 0; t < 18; t += 3) {  // the first segment's six triangles
        const glm::vec3& a = left.vertices[tris[t]];
        const glm::vec3& b = left.vertices[tris[t + 1]];
        const glm::vec3& c = left.vertices[tris[t + 2]];
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);  // clockwise front faces
        // Positive means that the face's normal points from the section's centre towards the face,
        // so the face is seen from outside.
        EXPECT_GT(glm::dot(faceNormal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(BorderWallTest, AZeroLengthWallStillHasTwoRingsAndBothEnds) {
    BorderWall* wall = MakeWall(2, 20, 0);
    const Mesh& mesh = MeshOf(wall);
    EXPECT_EQ(mesh.vertices.size(), 2u * 4 + 8);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 18u + 12);
    // Both rings lie at distance 20 and coincide, which still leaves one full segment for the
    // index layout.
    EXPECT_TRUE(Near(mesh.vertices[0], mesh.vertices[4]));
    EXPECT_FLOAT_EQ(wall->splineStartDist(), 20.0f);
    EXPECT_FLOAT_EQ(wall->splineEndDist(), 20.0f);
}

TEST_F(BorderWallTest, AStraightWallUnderAToleranceKeepsItsEndSectionsOnly) {
    engine::GameObject* go = engine::GameObject::Create("Wall", track->transform());
    go->AddComponent<engine::MeshFilter>();
    auto* wall = go->AddComponent<BorderWall>();
    // Has to be set before Configure, which builds the mesh at once.
    wall->tolerance = 0.002f;
    wall->Configure(-2, 0, 10, 0.5f, 0.2f, *spline);
    const Mesh& mesh = MeshOf(wall);
    ASSERT_EQ(mesh.vertices.size(), 2u * 4 + 8);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 18u + 12);
    EXPECT_FLOAT_EQ(mesh.vertices[0].z, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[4].z, 10.0f);
    // The texture coordinate keeps the true distance although the rings in between are gone, so
    // the texture is not stretched.
    EXPECT_FLOAT_EQ(mesh.uv[4].y, 10.0f);
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(mesh.normals[4 + c], BorderWall::predefinedNormals[c]);
    // Two rings use 0 to 7 and the start face 8 to 11, so the end face begins at 12.
    EXPECT_TRUE(Near(mesh.vertices[12], mesh.vertices[4])) << "the end face closes the last section";
    EXPECT_TRUE(Near(mesh.normals[12], glm::vec3(0, 0, 1)));
}

TEST_F(BorderWallTest, WallsFollowTheRoadOutwardsOnly) {
    struct Case {
        float left, right, width;  // multipliers on the spline
        float leftWallInner, rightWallInner;
    };
    const Case cases[] = {
        {1, 0, 0, -3, 2},      // only the left wall moves out
        {-1, 0, 0, -2, 2},     // a narrower left half leaves the wall in place
        {0, 0.5f, 0, -2, 2.5f},
        {0, 0, 1, -3, 3},      // the whole-width multiplier moves both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // All three curves are rewritten for each case, so nothing carries over from the case
        // before.
        spline->leftWidthCurves[0] = AnimationCurve::Constant(0, 1, c.left);
        spline->rightWidthCurves[0] = AnimationCurve::Constant(0, 1, c.right);
        spline->widthCurves[0] = AnimationCurve::Constant(0, 1, c.width);
        // The inner face is the largest x of a left wall and the smallest x of a right one. With a
        // half width of 2, a multiplier of 1 moves it out by one unit, from -2 to -3.
        EXPECT_NEAR(SpanOf(MeshOf(MakeWall(2, 0, 10))).maxX, c.leftWallInner, 1e-5f);
        EXPECT_NEAR(SpanOf(MeshOf(MakeWall(-2, 0, 10))).minX, c.rightWallInner, 1e-5f);
    }
}

TEST_F(BorderWallTest, InstantiateBuildsFromTheTemplateUnderTheParent) {
    engine::TemplateRegistry::Get().Register("TestBorderWall", [](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>();
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<BorderWall>()->precision = 2;
    });
    const engine::Template wallTemplate = engine::TemplateRegistry::Get().Find("TestBorderWall");
    BorderWall* wall = BorderWall::Instantiate(wallTemplate, 2, 4, -6, 0.5f, 0.2f, *spline, track->transform());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->transform()->parent(), track->transform());
    // Start 4 and length -6 give 4 + 6 = 10.
    EXPECT_FLOAT_EQ(wall->splineEndDist(), 10.0f);  // the length's absolute value
    // Rings at 4, 6, 8 and 10, with the last one repeated, make five.
    EXPECT_EQ(MeshOf(wall).vertices.size(), 5u * 4 + 8);  // precision 2 over 6 units
    EXPECT_EQ(MeshOf(wall).name, "TestBorderWall");

    engine::TemplateRegistry::Get().Register("NotAWall", [](engine::GameObject&) {});
    engine::LogCapture log;
    // A template without a BorderWall component and an empty template both give null and one error
    // each.
    EXPECT_EQ(BorderWall::Instantiate(engine::TemplateRegistry::Get().Find("NotAWall"), 2, 0, 1, 0.5f, 0.2f, *spline,
                                      track->transform()),
              nullptr);
    EXPECT_EQ(BorderWall::Instantiate(engine::Template(), 2, 0, 1, 0.5f, 0.2f, *spline, track->transform()), nullptr);
    EXPECT_EQ(log.ErrorCount(), 2);
    // Just the wall built above is left; the failed attempt leaves no stray object under the
    // parent.
    EXPECT_EQ(track->transform()->childCount(), 1);
}

}  // namespace
