// Meshes on the CPU: dropping the arrays once the GPU holds them.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace engine;
using namespace engine::test;

// The cube gives 6 faces of 4 vertices and 36 indices, and submesh 1 adds 3 more, so every count
// below is known before the arrays go.
TEST(MeshTest, ReleasedArraysKeepCountsBoundsAndVersionUntilTheMeshIsChanged) {
    auto mesh = MakeCube(2.0f);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 1);
    // Read after the last edit, because changing the mesh raises the version.
    const std::uint64_t version = mesh->version();
    const Bounds bounds = mesh->bounds();

    mesh->ReleaseCpuData();
    EXPECT_TRUE(mesh->cpuDataReleased());
    EXPECT_TRUE(mesh->vertices.empty() && mesh->normals.empty() && mesh->GetTriangles(0).empty());
    EXPECT_EQ(mesh->vertices.capacity(), 0u) << "the memory itself goes";
    EXPECT_EQ(mesh->vertexCount(), 24u);
    EXPECT_EQ(mesh->indexCount(0), 36u);
    EXPECT_EQ(mesh->indexCount(1), 3u);
    // Submesh 2 was never set up, and asking for it gives 0.
    EXPECT_EQ(mesh->indexCount(2), 0u);
    EXPECT_EQ(mesh->triangleCount(), 13u);
    EXPECT_EQ(mesh->version(), version) << "the GPU's copy stays current";
    EXPECT_EQ(mesh->bounds().extents, bounds.extents);

    // New contents start afresh: the counts are the new arrays' again.
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetTriangles({0, 1, 2});
    EXPECT_FALSE(mesh->cpuDataReleased());
    EXPECT_EQ(mesh->vertexCount(), 3u);
    // One triangle, not two: the 3 indices remembered for submesh 1 must not be counted any more.
    EXPECT_EQ(mesh->triangleCount(), 1u);
    EXPECT_GT(mesh->version(), version);
}
