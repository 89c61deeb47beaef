/*
 * Checks the road surface built along a spline. GenerateMesh sweeps a cross section of 8 points,
 * plus extra ones for rounded edges, over rings placed by distance, and closes it with end faces.
 * The tests cover the index layout, texture rules, width multipliers, drawing distance and the
 * dropping of rings on straight stretches. The later ones follow control: a notification from the
 * spline either marks the piece dirty, to be rebuilt after the frame's late updates, or rebuilds
 * it at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/track/RoadMesh.h"
#include "game/track/RoadMeshRebuildSystem.h"
#include "tests/game/track/TrackFixture.h"

using engine::AnimationCurve;
using engine::Mesh;
using track_test::ExpectValid;
using track_test::Near;

namespace {

// Makes road pieces under the track object and hands out their meshes. Tests lay out the spline
// first and then either call Build or let a world step do the work.
class RoadMeshTest : public track_test::TrackFixture {
protected:
    RoadMesh* MakeRoad(float width = 4, float startDist = 0) {
        engine::GameObject* go = engine::GameObject::Create("Road", track->transform());
        go->AddComponent<engine::MeshFilter>();
        auto* road = go->AddComponent<RoadMesh>();
        road->Init(spline, width, startDist);
        return road;
    }
    // Null until a first mesh has been built, which several tests use as proof that no rebuild
    // took place.
    static const Mesh* MeshOf(const RoadMesh* road) {
        return road->GetComponent<engine::MeshFilter>()->sharedMesh.get();
    }
    // Builds directly, without waiting for a frame. A caller who needs the result after the next
    // Build should copy it.
    static const Mesh& Build(RoadMesh* road) {
        road->GenerateMesh();
        const Mesh* mesh = MeshOf(road);
        EXPECT_NE(mesh, nullptr);
        ExpectValid(*mesh);
        return *mesh;
    }
};

TEST_F(RoadMeshTest, RingAndVertexCountsForSquareAndRoundedEdges) {
    struct Case {
        int subdivisions;
        float diameter;
        int ringSize;
        int topQuadsPerSegment;
    };
    const Case cases[] = {
        {0, 0.0f, 8, 1},    // square edges
        {0, 0.4f, 8, 1},    // a diameter without subdivisions is still square
        {1, 0.4f, 10, 3},   // one bevel per side
        {3, 0.5f, 14, 7},   // three segments per side
    };
    spline->Reset(10, 0);  // D = 10 with precision 1
    RoadMesh* road = MakeRoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subdivisions);
        road->m_subdivisions = c.subdivisions;
        road->m_subdivDiameter = c.diameter;
        const Mesh& mesh = Build(road);
        // Points beyond the 8 of a square section, shared equally by the two sides.
        const int extra = c.ringSize - 8;
        const int rings = 12;
        // Besides the rings, the end faces take 8 vertices and 6 more for each extra point: with
        // one subdivision 12 * 10 + 6 * 2 + 8 = 140.
        EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(rings * c.ringSize + 6 * extra + 8));
        EXPECT_EQ(mesh.subMeshCount(), 2);
        // The rounded edges belong to the top submesh, where each extra point adds one quad per
        // segment.
        EXPECT_EQ(mesh.GetTriangles(0).size(), static_cast<std::size_t>(11 * 6 * c.topQuadsPerSegment));
        // Submesh 1 has three quads per segment, 12 indices for the two ends, and 6 more for each
        // extra point in their outline.
        EXPECT_EQ(mesh.GetTriangles(1).size(), static_cast<std::size_t>(11 * 18 + 12 + 6 * extra));
        // The last two rings lie at the same distance, the end of the track.
        const auto last = static_cast<std::size_t>(11 * c.ringSize);
        const auto beforeLast = static_cast<std::size_t>(10 * c.ringSize);
        // Ten units at precision 1 give rings at 0 to 10, and the end is added once more.
        EXPECT_TRUE(Near(mesh.vertices[last], mesh.vertices[beforeLast]));
        EXPECT_FLOAT_EQ(mesh.uv[last].y, 10.0f);
        EXPECT_FLOAT_EQ(mesh.vertices[last].z, 10.0f);
    }
}

TEST_F(RoadMeshTest, OneSubdivisionMakesAStraightBevel) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    road->m_subdivisions = 1;
    road->m_subdivDiameter = 0.4f;
    const Mesh& mesh = Build(road);
    // World x is the lateral offset to the right on this straight.
    EXPECT_TRUE(Near(mesh.vertices[0], glm::vec3(2, 0, 0)));         // top edge, right
    EXPECT_TRUE(Near(mesh.vertices[1], glm::vec3(-2, 0, 0)));        // top edge, left
    // The radius is half the diameter, 0.2, both outwards from x = 2 and down from the surface.
    EXPECT_TRUE(Near(mesh.vertices[8], glm::vec3(2.2f, -0.2f, 0)));  // bevel foot, right
    EXPECT_TRUE(Near(mesh.vertices[9], glm::vec3(-2.2f, -0.2f, 0)));
    // The sides stand out by the radius and meet the bevel feet exactly.
    EXPECT_TRUE(Near(mesh.vertices[2], mesh.vertices[9]));
    EXPECT_TRUE(Near(mesh.vertices[7], mesh.vertices[8]));
    EXPECT_TRUE(Near(mesh.vertices[3], glm::vec3(-2.2f, -1, 0)));
    // The bevels face outwards and up at 45 degrees.
    EXPECT_TRUE(Near(mesh.normals[8], glm::normalize(glm::vec3(1, 1, 0)), 1e-3f));
    EXPECT_TRUE(Near(mesh.normals[9], glm::normalize(glm::vec3(-1, 1, 0)), 1e-3f));
}

TEST_F(RoadMeshTest, RoundedEdgesStepByEqualAnglesBelowTheTopEdge) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    road->m_subdivisions = 3;
    road->m_subdivDiameter = 1.0f;
    Build(road);
    const std::vector<glm::vec2>& extra = road->extraShape();
    ASSERT_EQ(extra.size(), 6u);
    const float r = 0.5f;
    for (int k = 0; k < 3; ++k) {
        // A quarter turn in three steps gives angles of 0, 30 and 60 degrees; the top edge itself
        // stands for 90.
        const float a = glm::radians(30.0f * static_cast<float>(k));
        const glm::vec2 right = extra[static_cast<std::size_t>(k)];
        // The list holds the right side's points first and then the left side's, each from the
        // bottom up.
        const glm::vec2 left = extra[static_cast<std::size_t>(3 + k)];
        // In the section, right is negative x. The first point is (-2.5, -0.5), the second about
        // (-2.43, -0.25).
        EXPECT_NEAR(right.x, -2 - r * std::cos(a), 1e-5f);
        EXPECT_NEAR(right.y, -r + r * std::sin(a), 1e-5f);
        EXPECT_NEAR(left.x, 2 + r * std::cos(a), 1e-5f);
        EXPECT_NEAR(left.y, right.y, 1e-6f);
    }
}

TEST_F(RoadMeshTest, ALeftWidthMultiplierMovesOnlyTheLeftSide) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    road->m_subdivisions = 2;
    road->m_subdivDiameter = 0.4f;
    // Copied by value, because the next Build must not change what it is compared with.
    const std::vector<glm::vec3> before = Build(road).vertices;
    spline->leftWidthCurves[0] = AnimationCurve::Constant(0, 1, 1);
    const Mesh& after = Build(road);
    // 8 points plus 2 for each of the two sides.
    const int ringSize = 12;
    const bool leftSide[ringSize] = {false, true, true, true, true, false, false, false,
                                     false, false, true, true};  // extras: 2 right, then 2 left
    for (int ring = 0; ring < 12; ++ring) {
        for (int k = 0; k < ringSize; ++k) {
            const auto v = static_cast<std::size_t>(ring * ringSize + k);
            // A multiplier of 1 on a half width of 2 moves the left side out by one unit, and left
            // is -x on this straight.
            const glm::vec3 shift = leftSide[k] ? glm::vec3(-1, 0, 0) : glm::vec3(0);
            EXPECT_TRUE(Near(after.vertices[v], before[v] + shift)) << "ring " << ring << " vertex " << k;
        }
    }
}

TEST_F(RoadMeshTest, TopTextureCoordinatesFollowTheMode) {
    struct Case {
        RoadMesh::TopUVsType mode;
        // The coordinates need not stay within 0 to 1: in Constant mode they depend on the half
        // width alone, 3 / 5 around 0.5, which gives -0.1 and 1.1.
        float rightU, leftU;
        float secondRightCornerU;  // u of the right edge's second rounded point
    };
    // W = 6, d = 0.5, two segments per edge, no multipliers.
    const Case cases[] = {
        {RoadMesh::TopUVsType::ScaleWithRoad, 0.0f, 1.0f, 0.0f},
        {RoadMesh::TopUVsType::ScaleWithRoadAndBorders, 1.0f / 6.0f, 5.0f / 6.0f, (0.5f / 6.0f) * 0.5f},
        {RoadMesh::TopUVsType::Constant, -3.0f / 5.0f + 0.5f, 3.0f / 5.0f + 0.5f, 0.0f},
    };
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(6);
    road->m_subdivisions = 2;
    road->m_subdivDiameter = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        road->m_topUvsType = c.mode;
        const Mesh& mesh = Build(road);
        // Index of the first vertex of ring 3, with 12 points per ring.
        const std::size_t ring3 = 3 * 12;
        EXPECT_NEAR(mesh.uv[ring3 + 0].x, c.rightU, 1e-5f);
        EXPECT_NEAR(mesh.uv[ring3 + 1].x, c.leftU, 1e-5f);
        EXPECT_NEAR(mesh.uv[ring3 + 9].x, c.secondRightCornerU, 1e-5f);
        // Extras 8 and 9 are on the right, 10 and 11 on the left, and the left ones mirror the
        // right about u = 0.5.
        EXPECT_NEAR(mesh.uv[ring3 + 11].x, 1.0f - c.secondRightCornerU, 1e-5f);
        EXPECT_FLOAT_EQ(mesh.uv[ring3 + 0].y, 3.0f);  // v is the spline distance
    }
}

TEST_F(RoadMeshTest, SideTextureHeightRules) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    road->m_subdivisions = 2;
    road->m_subdivDiameter = 0.5f;  // sides start 0.25 below the surface
    const Mesh& fullSide = Build(road);
    EXPECT_FLOAT_EQ(fullSide.uv[2].y, 1.0f);  // the rounded part counts as the surface
    EXPECT_FLOAT_EQ(fullSide.uv[3].y, 0.0f);
    // Vertex 2 of ring 4, where the distance is 4.
    EXPECT_FLOAT_EQ(fullSide.uv[12 * 4 + 2].x, 4.0f);  // u runs with the distance
    road->m_sideUvsType = RoadMesh::SideUVsType::FullFront;
    const Mesh& fullFront = Build(road);
    // The front rule measures from the road surface: a side that starts 0.25 down a height of 1
    // begins at 0.75.
    EXPECT_FLOAT_EQ(fullFront.uv[2].y, 0.75f);
    EXPECT_FLOAT_EQ(fullFront.uv[3].y, 0.0f);
}

TEST_F(RoadMeshTest, InvertedFlipsTheSweptFacesButNotTheEnds) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    // A copy, since the second build is compared with it.
    const Mesh normal = Build(road);
    road->m_inverted = true;
    const Mesh& inverted = Build(road);
    EXPECT_TRUE(Near(normal.normals[0], glm::vec3(0, 1, 0)));
    EXPECT_TRUE(Near(inverted.normals[0], glm::vec3(0, -1, 0)));
    EXPECT_TRUE(Near(normal.normals[3], glm::vec3(-1, 0, 0)));  // the left side faces left
    const std::vector<std::uint32_t>& a = normal.GetTriangles(1);
    const std::vector<std::uint32_t>& b = inverted.GetTriangles(1);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a.front(), b.front());
    // The last 12 indices are the two end faces, which must look outwards whether or not the
    // surface is inverted.
    EXPECT_TRUE(std::equal(a.end() - 12, a.end(), b.end() - 12));
    // The start face looks back along the track, the end face forwards.
    const std::size_t endBase = 12 * 8;
    EXPECT_TRUE(Near(normal.normals[endBase], glm::vec3(0, 0, -1)));
    EXPECT_TRUE(Near(normal.normals[endBase + 4], glm::vec3(0, 0, 1)));
}

TEST_F(RoadMeshTest, DrawDistanceIsCutAtTheTracksEnd) {
    struct Case {
        float startDist, drawDist;
        std::size_t rings;
        float firstZ, lastZ;
    };
    const Case cases[] = {
        {0, -3, 2, 0, 0},         // nothing beyond the start ring
        {2, 3.5f, 5, 2, 5.5f},    // 2, 3, 4, 5, 5.5
        {5, 100, 7, 5, 10},       // cut at the end (total 10)
        {12, 5, 2, 10, 10},       // starting past the end: one clamped ring, twice
    };
    spline->Reset(10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startDist);
        // Each case gets a piece of its own, so no drawing distance is left over from the case
        // before.
        RoadMesh* road = MakeRoad(4, c.startDist);
        road->Finish(c.drawDist);
        const Mesh& mesh = Build(road);
        // The counts follow the whole steps in the drawn length plus 2: 3.5 units give 3 + 2 = 5
        // rings, 5 units give 7, and a length of 0 still gives 2.
        ASSERT_EQ(mesh.vertices.size(), c.rings * 8 + 8);
        EXPECT_FLOAT_EQ(mesh.vertices[0].z, c.firstZ);
        EXPECT_FLOAT_EQ(mesh.vertices[(c.rings - 1) * 8].z, c.lastZ);
    }
}

TEST_F(RoadMeshTest, StraightStretchesKeepOnlyTheRingsTheirShapeNeeds) {
    // Ten straight units, then a bend: under a tolerance the straight part needs its two end
    // rings, the bend keeps nearly all of its own, and no point of the full road strays.
    spline->Reset(10, 0);
    const glm::vec3 end = spline->points.back();
    spline->AddCurveAtEnd(end + glm::vec3(0, 0, 5), end + glm::vec3(5, 0, 10), end + glm::vec3(10, 0, 10), 0, {}, {}, {},
                          BezierControlPointMode::Aligned);
    RoadMesh* road = MakeRoad();
    // Copied, as the lean mesh comes from the same piece.
    const Mesh full = Build(road);
    const float tolerance = 0.002f;
    road->m_tolerance = tolerance;
    const Mesh& lean = Build(road);
    // Takes off the 8 end face vertices first; what remains is 8 per ring.
    const auto ringsOf = [](const Mesh& m) { return (m.vertices.size() - 8) / 8; };
    const std::size_t fullRings = ringsOf(full), leanRings = ringsOf(lean);
    ASSERT_GT(fullRings, 20u);
    // Rings 1 to 9 lie inside the straight part, and these nine may go.
    EXPECT_LE(leanRings, fullRings - 9) << "the straight part's inner rings go";
    EXPECT_GE(leanRings, fullRings - 12) << "the bend keeps its rings";
    EXPECT_EQ(lean.GetTriangles(0).size(), (leanRings - 1) * 6);
    // Each ring of the full road lies on the lean one: between the two kept rings around it (by
    // distance along the road), where the blend of the two puts it.
    std::size_t k = 0;
    for (std::size_t i = 0; i < fullRings; ++i) {
        // The v of a ring's first vertex is its distance along the road, so it serves to match the
        // rings of both meshes.
        const float d = full.uv[i * 8].y;
        while (k + 2 < leanRings && lean.uv[(k + 1) * 8].y < d) ++k;
        const float d0 = lean.uv[k * 8].y, d1 = lean.uv[(k + 1) * 8].y;
        // The last two rings can share one distance; then t is 0 instead of a division by zero.
        const float t = d1 > d0 ? std::clamp((d - d0) / (d1 - d0), 0.0f, 1.0f) : 0.0f;
        for (std::size_t v = 0; v < 8; ++v) {
            const glm::vec3 p = glm::mix(lean.vertices[k * 8 + v], lean.vertices[(k + 1) * 8 + v], t);
            // The extra one percent leaves room for rounding in the blend.
            ASSERT_LE(glm::distance(p, full.vertices[i * 8 + v]), tolerance * 1.01f) << "ring " << i << " point " << v;
        }
    }
}

// Appends a curve to the spline from its LateUpdate, once.
class LateAppender : public engine::Component {
public:
    BezierSpline* spline = nullptr;
    bool done = false;
    void LateUpdate() override {
        if (done) return;
        // Set before the append, so later frames leave the spline alone.
        done = true;
        const glm::vec3 end = spline->points.back();
        spline->AddCurveAtEnd(end + glm::vec3(0, 0, 2), end + glm::vec3(0, 0, 4), end + glm::vec3(0, 0, 6), 0, {},
                              {}, {}, BezierControlPointMode::Aligned);
    }
};

TEST_F(RoadMeshTest, AppendedCurvesRebuildOnceAfterTheFramesLateUpdates) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    AddStraight(10);
    AddStraight(10);
    // Two appends leave nothing but the flag; the mesh is built once for both, in the step below.
    EXPECT_TRUE(road->isDirty);
    EXPECT_EQ(MeshOf(road), nullptr);  // nothing built yet
    // Appends during the same step, which shows that the rebuild comes after the late updates and
    // already includes this curve.
    track->AddComponent<LateAppender>()->spline = spline;
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(road->isDirty);
    const Mesh* mesh = MeshOf(road);
    ASSERT_NE(mesh, nullptr);
    ExpectValid(*mesh);
    // 36 units including the curve appended in LateUpdate: 38 rings.
    EXPECT_EQ(mesh->vertices.size(), 38u * 8 + 8);
    EXPECT_FLOAT_EQ(mesh->vertices[37 * 8].z, 36.0f);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(MeshOf(road), mesh);  // not dirty: not rebuilt
}

TEST_F(RoadMeshTest, AuthoringEditsRebuildAtOnce) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    // Moving a control point notifies with true, and the piece rebuilds inside this call; no world
    // step is needed.
    spline->SetControlPoint(3, glm::vec3(0, 2, 10));
    ASSERT_NE(MeshOf(road), nullptr);
    EXPECT_FALSE(road->isDirty);
    // Ring 11 is the last one and sits on the raised end point.
    EXPECT_NEAR(MeshOf(road)->vertices[11 * 8].y, 2.0f, 1e-4f);
}

TEST_F(RoadMeshTest, AnInactivePieceWaitsForItsActivationToRebuild) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    road->gameObject()->SetActive(false);
    AddStraight(10);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(MeshOf(road), nullptr);
    // The flag stays set through the skipped step. Clearing it there would lose the change, and
    // the piece would come back with an old shape.
    EXPECT_TRUE(road->isDirty);
    road->gameObject()->SetActive(true);
    world.Step(1.0 / 60.0);
    ASSERT_NE(MeshOf(road), nullptr);
    EXPECT_FALSE(road->isDirty);
}

TEST_F(RoadMeshTest, APieceListensToOneSplineAndStopsWhenDestroyed) {
    spline->Reset(10, 0);
    RoadMesh* road = MakeRoad(4);
    EXPECT_EQ(spline->onChange.subscriberCount(), 1u);
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherSpline = other->AddComponent<BezierSpline>();
    otherSpline->Reset(10, 0);
    road->Init(otherSpline, 4, 0);
    // A repeated Init with the same spline must not add a second subscription, and the move to
    // another spline has to give up the first.
    road->Init(otherSpline, 4, 0);
    EXPECT_EQ(spline->onChange.subscriberCount(), 0u);
    EXPECT_EQ(otherSpline->onChange.subscriberCount(), 1u);
    engine::Object::DestroyImmediate(road->gameObject());
    // The destroyed piece has dropped its subscription, so a later change to the spline cannot
    // reach a dead object.
    EXPECT_EQ(otherSpline->onChange.subscriberCount(), 0u);
    AddStraight(10);
    world.Step(1.0 / 60.0);
    // The rebuild system no longer holds the piece either, and the step above ran without it.
    EXPECT_EQ(world.FindSystem<RoadMeshRebuildSystem>()->registeredCount(), 0u);
}

TEST_F(RoadMeshTest, NothingIsBuiltWithoutASplineOrWithABadPrecision) {
    engine::GameObject* go = engine::GameObject::Create("Road");
    auto* road = go->AddComponent<RoadMesh>();
    // No Init was called, so there is no spline, and the call returns without making a mesh.
    road->GenerateMesh();
    EXPECT_EQ(MeshOf(road), nullptr);
    spline->Reset(10, 0);
    road->Init(spline, 4, 0);
    road->m_precision = 0;
    engine::LogCapture log;
    // A precision of 0 gives no spacing between rings; the call logs an error and leaves the
    // filter empty.
    road->GenerateMesh();
    EXPECT_EQ(MeshOf(road), nullptr);
    EXPECT_TRUE(log.Contains("RoadMesh - GenerateMesh: precision"));
}

}  // namespace
