/*
 * Checks generated geometry by its counts, indices and positions: the flat ground grid, the tube
 * swept along a spline, and a road that builds itself when its object starts. Ground and Tube
 * assemble the component under test on a bare object, and a test then sets its fields and calls
 * GenerateMesh, after which the mesh can be read from the filter. The road test instead lets the
 * world's step start the component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelPattern.h"
#include "game/level/AutoGenerateRoad.h"
#include "game/track/BezierSpline.h"
#include "game/track/PlaneGenerator.h"
#include "game/track/TubeMesh.h"
#include "tests/game/track/TrackFixture.h"

using track_test::Near;

namespace {

// Members are constructed before the constructor's body runs, so the world already exists when the
// object is created in it.
struct Ground {
    Ground() {
        go = engine::GameObject::Create("Ground");
        // An arbitrary start that shows which coordinates GenerateMesh touches: x and z must
        // survive, while the 7 is replaced by the plane's height.
        go->transform()->SetPosition({3, 7, -2});
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        plane = go->AddComponent<PlaneGenerator>();
        plane->Reset();
        plane->mat = std::make_shared<engine::Material>(engine::Shaders::FogPlane);
    }
    // Valid only after a successful GenerateMesh; before that there may be no mesh to dereference.
    const engine::Mesh& mesh() const { return *plane->m_meshFilter->sharedMesh; }
    engine::World world;
    engine::GameObject* go = nullptr;
    PlaneGenerator* plane = nullptr;
};

}  // namespace

TEST(PlaneGenerator, DefaultPlaneIsANineVertexGridAtHeightMinusOne) {
    Ground g;
    g.plane->GenerateMesh();
    const engine::Mesh& m = g.mesh();
    track_test::ExpectValid(m);
    ASSERT_EQ(m.vertices.size(), 9u);
    // Two subdivisions make 2 * 2 cells of two triangles each.
    EXPECT_EQ(m.triangleCount(), 8u);
    EXPECT_TRUE(Near(m.vertices.front(), {-5, 0, -5}));
    EXPECT_TRUE(Near(m.vertices[1], {-5, 0, 0}));  // index c * (s + 1) + i: i runs along z
    EXPECT_TRUE(Near(m.vertices[3], {0, 0, -5}));
    EXPECT_TRUE(Near(m.vertices.back(), {5, 0, 5}));
    // Vertex 5 is column 1, row 2 (1 * 3 + 2), so its uv is (1/2, 2/2).
    EXPECT_EQ(m.uv[5], glm::vec2(0.5f, 1.0f));
    for (const auto& n : m.normals) EXPECT_TRUE(Near(n, {0, 1, 0}));  // faces up
    EXPECT_TRUE(Near(g.go->transform()->position(), {3, -1, -2}));
    EXPECT_EQ(g.plane->meshRenderer()->sharedMaterial(), g.plane->mat);
}

TEST(PlaneGenerator, SizeSubdivisionsAndHeightAreTakenAsGiven) {
    Ground g;
    const struct {
        int size, subdivisions;
        std::size_t vertices, triangles;
    } cases[] = {{10, 1, 4, 2}, {1200, 24, 625, 1152}, {7, 3, 16, 18}};
    // For 24 subdivisions that is 25 * 25 = 625 vertices and 24 * 24 * 2 = 1152 triangles. The odd
    // size 7 puts the last corner at 3.5, so halving must not round.
    for (const auto& c : cases) {
        g.plane->GenerateMesh(c.size, c.subdivisions, 2.5f);
        EXPECT_EQ(g.mesh().vertices.size(), c.vertices);
        EXPECT_EQ(g.mesh().triangleCount(), c.triangles);
        EXPECT_TRUE(Near(g.mesh().vertices.back(), glm::vec3(c.size * 0.5f, 0, c.size * 0.5f)));
        EXPECT_FLOAT_EQ(g.go->transform()->position().y, 2.5f);
    }
    // No cells: nothing built, the last plane kept, one error line.
    const auto previous = g.plane->m_meshFilter->sharedMesh;
    for (int bad : {0, -3}) {
        engine::LogCapture log;
        g.plane->GenerateMesh(10, bad, -1);
        EXPECT_EQ(log.ErrorCount(), 1);
        // Compares pointers: the very same mesh must still be in place, not an equal copy.
        EXPECT_EQ(g.plane->m_meshFilter->sharedMesh, previous);
    }
}

class Tube : public track_test::TrackFixture {
protected:
    Tube() {
        track->AddComponent<engine::MeshFilter>();
        tube = track->AddComponent<TubeMesh>();
        tube->Reset();
        // A straight spline 10 long; the ring and face counts in the tests below depend on this
        // length.
        spline->Reset(10.0f, 0.0f);
    }
    const engine::Mesh& mesh() const { return *tube->m_meshFilter->sharedMesh; }
    // Faces joining the last vertex of a ring to the first (the seam).
    int SeamFaces() const {
        const auto& t = mesh().GetTriangles();
        const auto d = static_cast<std::uint32_t>(tube->m_definition);
        int seams = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // An index modulo the ring size gives the vertex's column. With rings of 8, the face
            // (7, 8, 0) has columns 7, 0, 0 and is a seam face. This needs at least 3 columns,
            // since with 2 every face between the columns would count.
            std::set<std::uint32_t> columns{t[i] % d, t[i + 1] % d, t[i + 2] % d};
            seams += columns.count(0) && columns.count(d - 1) ? 1 : 0;
        }
        return seams;
    }
    TubeMesh* tube = nullptr;
};

TEST_F(Tube, RingsFollowTheSplineAtTheRadius) {
    tube->m_radius = 0.5f;
    tube->GenerateMesh();
    const engine::Mesh& m = mesh();
    track_test::ExpectValid(m);
    // (10 + 1) / 1 = 11 ring gaps: 12 rings of 8, 2 faces per side and gap.
    ASSERT_EQ(m.vertices.size(), 12u * 8u);
    EXPECT_EQ(m.triangleCount(), 11u * 8u * 2u);
    EXPECT_EQ(SeamFaces(), 11 * 2);
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        // Integer division gives the ring, and with rings one unit apart the ring number is also
        // the distance: vertex 17 belongs to ring 2, at distance 2.
        const float dist = static_cast<float>(v / 8);
        const glm::vec3 centre = spline->GetPointFromDist(dist);
        EXPECT_NEAR(glm::length(m.vertices[v] - centre), 0.5f, 1e-4f);
        EXPECT_NEAR(m.vertices[v].z, std::min(dist, 10.0f), 1e-4f);  // the last ring clamps to the end
        // Unlike the position, the texture coordinate is not clamped: the last ring lies at z = 10
        // but carries 11.
        EXPECT_FLOAT_EQ(m.uv[v].y, dist);
        EXPECT_EQ(m.colors[v], glm::vec4(1, 0, 0, 1));
    }
    // Vertex 0 of an unbanked ring: up turned by -90 degrees about the direction.
    EXPECT_TRUE(Near(m.vertices[0], engine::Quat::AngleAxis(-90, {0, 0, 1}) * glm::vec3(0, 0.5f, 0)));
    // Normals face out of the tube.
    EXPECT_GT(glm::dot(m.normals[0], m.vertices[0] - spline->GetPointFromDist(0)), 0.0f);
}

TEST_F(Tube, DefinitionTwoLeavesTheSeamOpenAndInversionTurnsTheFaces) {
    tube->m_definition = 2;
    tube->GenerateMesh();
    // Only the faces from column 0 to column 1; a seam face would run from column 1 back to 0,
    // starting (odd, even).
    const auto& t = mesh().GetTriangles();
    EXPECT_EQ(mesh().triangleCount(), 11u * 2u);
    for (std::size_t i = 0; i < t.size(); i += 3) EXPECT_FALSE(t[i] % 2 == 1 && t[i + 1] % 2 == 0) << "face " << i / 3;

    tube->m_definition = 8;
    tube->GenerateMesh();
    // Copied, because generating again may change or replace the mesh that a reference would point
    // into.
    const auto plain = mesh().GetTriangles();
    tube->m_inverted = true;
    tube->GenerateMesh();
    const auto& inverted = mesh().GetTriangles();
    ASSERT_EQ(plain.size(), inverted.size());
    // Inversion swaps the last two corners, (a, b, c) to (a, c, b), which reverses the winding
    // while the order of the faces stays the same.
    for (std::size_t i = 0; i < plain.size(); i += 3) {
        EXPECT_EQ(inverted[i], plain[i]);
        EXPECT_EQ(inverted[i + 1], plain[i + 2]);
        EXPECT_EQ(inverted[i + 2], plain[i + 1]);
    }
}

TEST_F(Tube, NothingToSweepIsReported) {
    // No columns, then a ring spacing of zero and a negative one: the spacing divides the length,
    // so neither gives a usable ring count.
    for (auto [definition, precision] : {std::pair{0, 1.0f}, std::pair{8, 0.0f}, std::pair{8, -1.0f}}) {
        tube->m_definition = definition;
        tube->precision = precision;
        engine::LogCapture log;
        tube->GenerateMesh();
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

TEST(AutoGenerateRoad, BuildsItsLevelOnStart) {
    engine::World world;
    Quillo::Content::GameContent::RegisterTemplates();
    engine::GameObject* go = engine::GameObject::Create("Try");
    auto* spline = go->AddComponent<BezierSpline>();
    auto* manager = go->AddComponent<Quillo::LevelGenerationManager>();
    manager->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
    auto* road = go->AddComponent<Quillo::AutoGenerateRoad>();
    // Manager and level info must be set before the first step, since that step starts the
    // component and builds the road.
    road->m_generationManager = manager;
    auto info = std::make_shared<Quillo::LevelInfo>();
    auto pattern = std::make_shared<Quillo::LevelPattern>();
    pattern->length = 40;
    Quillo::LevelInfo::LevelPatternInfo entry;
    entry.levelPattern = pattern;
    info->patterns = {entry};
    road->m_lv = info;
    world.Step(1.0 / 60.0);
    // The track's 30 lead-in comes before the pattern's 40.
    EXPECT_NEAR(spline->TotalLength(), 30.0f + 40.0f, 0.5f);
    EXPECT_FALSE(manager->roadPieces().empty());

    // Opened after the first road is built, so it counts only what follows. The second component
    // has neither manager nor level info: it must still count as started and report this once.
    engine::LogCapture log;
    auto* lonely = engine::GameObject::Create("Lonely")->AddComponent<Quillo::AutoGenerateRoad>();
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(lonely->started());
    EXPECT_EQ(log.ErrorCount(), 1);
}
