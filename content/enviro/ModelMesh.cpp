/*
 * Gathers transformed primitives into one vertex-coloured mesh. Each Add appends the part's
 * vertices to the growing mesh but keeps its triangles in a separate list, with a span recording
 * the ranges the part occupies. Build uses those spans to drop buried triangles before it hands
 * the mesh over, so the three stores must stay in step.
 */
#include "content/enviro/ModelMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace Quillo::Content {

ModelMesh::ModelMesh(Detail detail) : m_mesh(std::make_shared<engine::Mesh>()), m_detail(detail) {}
ModelMesh::~ModelMesh() = default;

glm::mat4 ModelMesh::Placement(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(engine::Quat::Euler(euler));
    return glm::scale(m, scale);
}

ModelMesh& ModelMesh::Add(const engine::Mesh& part, const glm::mat4& transform, const glm::vec4& color) {
    engine::Mesh& out = *m_mesh;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // The inverse transpose keeps normals square to the surface when the scale differs per axis.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        out.vertices.push_back(glm::vec3(transform * glm::vec4(part.vertices[i], 1.0f)));
        const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        out.normals.push_back(engine::Vec3::Normalized(n));
        out.uv.push_back(i < part.uv.size() ? part.uv[i] : glm::vec2(0.0f));
        out.colors.push_back(color);
    }
    // A negative determinant means the transform mirrors, which reverses the winding; the last two
    // corners are then swapped, so 0,1,2 is stored as 0,2,1.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    Primitives::PartSpan span;
    span.firstVertex = base;
    span.vertexCount = static_cast<std::uint32_t>(part.vertices.size());
    span.firstIndex = m_triangles.size();
    span.convex = Primitives::IsSolidPrimitive(part);
    for (int s = 0; s < part.subMeshCount(); ++s) {
        const auto& tris = part.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            m_triangles.push_back(base + tris[i]);
            m_triangles.push_back(base + tris[i + (mirrored ? 2 : 1)]);
            m_triangles.push_back(base + tris[i + (mirrored ? 1 : 2)]);
        }
    }
    span.indexCount = m_triangles.size() - span.firstIndex;
    span.Enclose(out.vertices);
    m_parts.push_back(span);
    return *this;
}

ModelMesh& ModelMesh::Add(const engine::Mesh& part, const glm::vec4& color, const glm::vec3& position,
                          const glm::vec3& euler, const glm::vec3& scale) {
    return Add(part, Placement(position, euler, scale), color);
}

std::shared_ptr<engine::Mesh> ModelMesh::Build(std::string name) {
    auto mesh = std::move(m_mesh);
    // The old pointer is empty after the move; a fresh mesh lets the next Add start again from
    // vertex 0.
    m_mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    mesh->SetTriangles(Primitives::WithoutHidden(mesh->vertices, m_triangles, m_parts));
    m_triangles.clear();
    m_parts.clear();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Quillo::Content
