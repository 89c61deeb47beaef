#include <gtest/gtest.h>

#include "content/enviro/ModelMesh.h"
#include "content/player/Primitives.h"
#include "engine/render/Mesh.h"

using Quillo::Content::ModelMesh;
namespace P = Quillo::Content::Primitives;

TEST(ModelMesh, PartsWhollyInsideASolidPartLeaveNoTriangles) {
    const auto cube = P::SharedMesh(P::Shape::Box, 1.0f, 1.0f, 1.0f);
    const std::size_t each = cube->triangleCount();
    ModelMesh m;
    m.Add(*cube, glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(4.0f));
    // Inside, one of them mirrored; one half out; one touching the big cube's face from outside.
    m.Add(*cube, glm::vec4(1.0f), glm::vec3(0.5f, 0, 0), glm::vec3(0, 30, 0), glm::vec3(1.0f));
    m.Add(*cube, glm::vec4(1.0f), glm::vec3(-0.5f, 0, 0), glm::vec3(0.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    m.Add(*cube, glm::vec4(1.0f), glm::vec3(0, 2, 0), glm::vec3(0.0f), glm::vec3(1.0f));
    m.Add(*cube, glm::vec4(1.0f), glm::vec3(0, 0, 2.5f), glm::vec3(0.0f), glm::vec3(1.0f));
    const auto mesh = m.Build("Test");
    // The big cube and the touching one whole; of the half-out one, its top face and four sides
    // (each side's triangles reach out of the big cube), not its bottom.
    EXPECT_EQ(mesh->triangleCount(), 2 * each + (each - 2));
    for (std::uint32_t index : mesh->GetTriangles(0)) ASSERT_LT(index, mesh->vertices.size());
}
