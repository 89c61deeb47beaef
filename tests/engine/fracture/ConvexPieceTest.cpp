// Convex pieces: cutting keeps every piece closed and convex, and a slice partitions the whole.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/fracture/ConvexPiece.h"

using engine::ConvexPiece;

namespace {

// Closed: the area-weighted normals of all faces cancel out. Convex with outward normals: every
// corner lies on or behind every face's plane, and the volume centre strictly behind.
::testing::AssertionResult ClosedAndConvex(const ConvexPiece& piece, float tolerance = 1e-4f) {
    // Without this check an empty piece would pass: it has no faces to fail a test, and its area
    // sum stays zero.
    if (piece.empty()) return ::testing::AssertionFailure() << "empty piece";
    glm::vec3 areaSum(0.0f);
    const glm::vec3 centre = piece.Centroid();
    for (const auto& f : piece.faces()) {
        // Each face is split into a fan around its first corner, which works because a convex
        // polygon is covered by such a fan without overlap. The cross product of two fan edges has
        // twice the triangle's area as its length, hence the half when it is summed.
        for (std::size_t i = 1; i + 1 < f.points.size(); ++i) {
            const glm::vec3 n = glm::cross(f.points[i] - f.points[0], f.points[i + 1] - f.points[0]);
            // The small negative margin lets through fan triangles with almost no area, whose
            // direction is mostly rounding.
            if (glm::dot(n, f.normal) < -1e-6f) return ::testing::AssertionFailure() << "a face turns inward";
            areaSum += n * 0.5f;
        }
        if (glm::dot(f.normal, centre - f.points[0]) >= 0.0f) {
            return ::testing::AssertionFailure() << "the centre is not behind a face";
        }
        // Corners are compared with planes across the whole piece, not just with their own face,
        // since a dent shows up as a corner of one face in front of another. The tolerance absorbs
        // the rounding of corners that lie on the plane itself.
        for (const auto& other : piece.faces()) {
            for (const glm::vec3& p : other.points) {
                if (glm::dot(f.normal, p - f.points[0]) > tolerance) return ::testing::AssertionFailure() << "not convex";
            }
        }
    }
    if (glm::length(areaSum) > tolerance) return ::testing::AssertionFailure() << "open: area normals sum to " << glm::length(areaSum);
    return ::testing::AssertionSuccess();
}

// A point exactly on a face counts as inside, so a point on a cut would belong to both neighbours.
// A piece without faces would hold every point, so callers should pass pieces already known not to
// be empty.
bool Inside(const ConvexPiece& piece, const glm::vec3& p) {
    for (const auto& f : piece.faces()) {
        if (glm::dot(f.normal, p - f.points[0]) > 0.0f) return false;
    }
    return true;
}

float TotalVolume(const std::vector<ConvexPiece>& pieces) {
    float v = 0.0f;
    for (const auto& p : pieces) v += p.Volume();
    return v;
}

}  // namespace

TEST(ConvexPiece, ABoxHasItsVolumeAndCentreAndAFlatOneIsEmpty) {
    // The sides are 2, 1 and 4 long, and the centre is the middle of the two corners, (2, 2.5, 5).
    const ConvexPiece box = ConvexPiece::Box({1, 2, 3}, {3, 3, 7});
    ASSERT_EQ(box.faces().size(), 6u);
    EXPECT_TRUE(ClosedAndConvex(box));
    EXPECT_NEAR(box.Volume(), 2.0f * 1.0f * 4.0f, 1e-5f);
    const glm::vec3 c = box.Centroid();
    EXPECT_NEAR(glm::distance(c, glm::vec3(2, 2.5f, 5)), 0.0f, 1e-5f);
    // Both corners have y = 0, so the box has no thickness and therefore no volume to keep.
    EXPECT_TRUE(ConvexPiece::Box({0, 0, 0}, {1, 0, 1}).empty());
    EXPECT_FLOAT_EQ(ConvexPiece::Box({0, 0, 0}, {1, 0, 1}).Volume(), 0.0f);
}

TEST(ConvexPiece, SplittingKeepsBothPartsClosedAndTheVolume) {
    const ConvexPiece box = ConvexPiece::Box(glm::vec3(-0.5f), glm::vec3(0.5f));
    // The plane is the set of points whose dot product with the normal as given equals the offset.
    // For {1,1,1} and 0.5 it holds corners such as (0.5, 0.5, -0.5) and cuts off a tetrahedron
    // with three unit edges, 1/6 of the cube. For {1,1,0} and 0.5 the wedge has a triangular end
    // with two sides of 0.5, so 0.125 over the unit length.
    const struct {
        glm::vec3 normal;
        float offset;
        float behind;  // expected volume behind the plane
    } cases[] = {
        {{1, 0, 0}, 0.25f, 0.75f},
        {{0, -2, 0}, 0.0f, 0.5f},                 // an unnormalised normal counts as its direction
        {{1, 1, 1}, 0.0f, 0.5f},                  // through the centre, cutting six edges
        {{1, 1, 1}, 0.5f, 1.0f - 1.0f / 6.0f},    // through three corners: a corner tetrahedron
        {{1, 1, 0}, 0.5f, 1.0f - 0.125f},         // a wedge along one edge
    };
    for (const auto& c : cases) {
        const auto [behind, front] = box.Split(c.normal, c.offset);
        EXPECT_TRUE(ClosedAndConvex(behind)) << c.offset;
        EXPECT_TRUE(ClosedAndConvex(front)) << c.offset;
        EXPECT_NEAR(behind.Volume(), c.behind, 1e-4f) << c.offset;
        EXPECT_NEAR(behind.Volume() + front.Volume(), 1.0f, 1e-4f);
        // The box starts without interior faces, so the count shows that one cut adds one cap,
        // even where the plane runs through existing corners and could leave doubled or missing
        // ones.
        int caps = 0;
        for (const auto& f : behind.faces()) caps += f.interior ? 1 : 0;
        EXPECT_EQ(caps, 1) << "one cut face";
    }
}

TEST(ConvexPiece, APlaneThatMissesLeavesTheWholeOnOneSide) {
    const ConvexPiece box = ConvexPiece::Box(glm::vec3(0.0f), glm::vec3(1.0f));
    // The box ends at x = 1, so it lies wholly behind the plane at x = 2, and the front part comes
    // back empty instead of as a flat remnant.
    const auto [behind, front] = box.Split({1, 0, 0}, 2.0f);
    EXPECT_NEAR(behind.Volume(), 1.0f, 1e-5f);
    EXPECT_TRUE(front.empty());
    // A plane touching only a face is a miss too.
    const auto [b2, f2] = box.Split({1, 0, 0}, 0.0f);
    EXPECT_TRUE(b2.empty());
    EXPECT_NEAR(f2.Volume(), 1.0f, 1e-5f);
}

TEST(ConvexPiece, SlicePartitionsTheWholeIntoConvexPieces) {
    const struct {
        glm::vec3 size;
        int count;
    } cases[] = {{{1, 1, 1}, 1}, {{1, 1, 1}, 2}, {{4.4f, 2.6f, 0.5f}, 10}, {{2, 2, 2}, 25}};
    // A count of one is included because the result must then be the whole itself, with no cut
    // made.
    for (const auto& c : cases) {
        const ConvexPiece whole = ConvexPiece::Box(-c.size / 2.0f, c.size / 2.0f);
        std::mt19937 rng(11);
        ConvexPiece::SliceSettings settings;
        settings.count = c.count;
        const std::vector<ConvexPiece> pieces = ConvexPiece::Slice(whole, settings, rng);
        ASSERT_EQ(static_cast<int>(pieces.size()), c.count);
        EXPECT_NEAR(TotalVolume(pieces), whole.Volume(), whole.Volume() * 1e-4f);
        // The floor for a piece is a tenth of an equal share: 25 pieces of the 2 x 2 x 2 box share
        // 8, so each must have at least 0.032.
        const float even = whole.Volume() / static_cast<float>(c.count);
        for (const auto& p : pieces) {
            EXPECT_TRUE(ClosedAndConvex(p));
            EXPECT_GE(p.Volume(), even * 0.1f) << "no slivers";
        }
        // Every point of the whole is in exactly one piece.
        std::mt19937 probe(3);
        // The range spans one unit around zero, so scaling by the size spreads the points over the
        // whole box, which is centred on the origin. The probe has its own generator, so its
        // points do not depend on how many numbers the slicing drew.
        std::uniform_real_distribution<float> u(-0.5f, 0.5f);
        for (int i = 0; i < 500; ++i) {
            const glm::vec3 p = glm::vec3(u(probe), u(probe), u(probe)) * c.size;
            int holders = 0;
            for (const auto& piece : pieces) holders += Inside(piece, p) ? 1 : 0;
            // Zero holders would mean a gap between pieces and two an overlap, neither of which
            // the volume sum alone can tell apart when they cancel out.
            ASSERT_EQ(holders, 1) << c.count << " pieces, point " << i;
        }
    }
}

TEST(ConvexPiece, SliceFollowsItsSeedAndGivesNothingForAnEmptyWhole) {
    const ConvexPiece whole = ConvexPiece::Box(glm::vec3(0.0f), {3, 2, 1});
    ConvexPiece::SliceSettings settings;
    settings.count = 6;
    // A new generator per call restarts the sequence, so equal seeds must give the same volumes in
    // the same order, compared exactly and without a tolerance.
    const auto slice = [&](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<float> volumes;
        for (const auto& p : ConvexPiece::Slice(whole, settings, rng)) volumes.push_back(p.Volume());
        return volumes;
    };
    EXPECT_EQ(slice(5), slice(5));
    EXPECT_NE(slice(5), slice(6));
    std::mt19937 rng(1);
    EXPECT_TRUE(ConvexPiece::Slice(ConvexPiece(), settings, rng).empty());
    settings.count = 0;
    EXPECT_TRUE(ConvexPiece::Slice(whole, settings, rng).empty());
}

TEST(ConvexPiece, TheMeshIsFlatShadedAroundTheOriginWithCutFacesColouredApart) {
    const ConvexPiece box = ConvexPiece::Box(glm::vec3(0.0f), glm::vec3(2.0f));
    const auto [behind, front] = box.Split({0, 1, 0}, 1.0f);
    const glm::vec4 surface(0.8f, 0.4f, 0.2f, 1.0f), inside(0.5f, 0.5f, 0.5f, 1.0f);
    // The centroid becomes the mesh's origin, which is why the bounds of this symmetric half are
    // centred on zero although the half lies between y = 0 and y = 1.
    const auto mesh = behind.BuildMesh(behind.Centroid(), surface, inside);
    EXPECT_EQ(mesh->Validate(), "");
    // The lower half is still a box: six quads of two triangles each.
    EXPECT_EQ(mesh->triangleCount(), 12u);
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().y, 1.0f, 1e-5f);
    const auto& tris = mesh->GetTriangles();
    int insideTriangles = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        // Indices come in threes, one triangle at a time. Looking at the first corner's normal and
        // colour is enough to classify a flat-shaded triangle.
        const glm::vec3 a = mesh->vertices[tris[t]], b = mesh->vertices[tris[t + 1]], c = mesh->vertices[tris[t + 2]];
        // Front faces wind the way the rest of the engine's meshes do: the face normal agrees.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh->normals[tris[t]]), 0.0f);
        const bool cut = mesh->colors[tris[t]] == inside;
        insideTriangles += cut ? 1 : 0;
        if (cut) {
            EXPECT_EQ(mesh->normals[tris[t]], glm::vec3(0, 1, 0)) << "the cap faces up, out of the lower part";
        } else {
            EXPECT_EQ(mesh->colors[tris[t]], surface);
        }
    }
    // The cap is a single quad, so exactly two triangles carry the inside colour.
    EXPECT_EQ(insideTriangles, 2);
}
