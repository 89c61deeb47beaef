/*
 * Builds a flat square grid as one mesh, gives it to the object's mesh filter, sets the material
 * and moves the object to the requested height. Reset can fill the two component references that
 * GenerateMesh requires; without them it logs an error and changes nothing.
 */
#include "game/track/PlaneGenerator.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace {
// A plane with more cells than this would need 32-bit overflowing index math; no ground needs it.
constexpr int kMaxSubdivisions = 1000;
}  // namespace

void PlaneGenerator::Reset() {
    m_meshRenderer = GetComponent<engine::MeshRenderer>();
    m_meshFilter = GetComponent<engine::MeshFilter>();
}

void PlaneGenerator::GenerateMesh(int size, int subdivisions, float height) {
    if (subdivisions < 1 || subdivisions > kMaxSubdivisions) {
        engine::Log::Error(fmt::format("PlaneGenerator - {} subdivisions: expected 1 to {}; no plane", subdivisions,
                                       kMaxSubdivisions));
        return;
    }
    if (!m_meshFilter || !m_meshRenderer) {
        engine::Log::Error("PlaneGenerator - " + gameObject()->name() + " has no mesh filter or mesh renderer");
        return;
    }
    const int s = subdivisions;
    const auto n = static_cast<std::size_t>(s + 1);
    // Size 10 with 2 subdivisions gives cells of 5 and coordinates -5, 0 and 5 on both axes.
    const float cell = static_cast<float>(size) / static_cast<float>(s);
    const float half = static_cast<float>(size) * 0.5f;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Plane";
    mesh->vertices.resize(n * n);
    mesh->uv.resize(n * n);
    for (int c = 0; c <= s; ++c) {
        for (int i = 0; i <= s; ++i) {
            // c steps along X and i along Z, so neighbours in Z are 1 apart in the array and
            // neighbours in X are s + 1 apart. The triangle indices below depend on this layout.
            const auto v = static_cast<std::size_t>(c * (s + 1) + i);
            mesh->vertices[v] = {cell * static_cast<float>(c) - half, 0.0f, cell * static_cast<float>(i) - half};
            mesh->uv[v] = {static_cast<float>(c) / static_cast<float>(s), static_cast<float>(i) / static_cast<float>(s)};
        }
    }
    std::vector<std::uint32_t> triangles;
    triangles.reserve(static_cast<std::size_t>(6 * s * s));
    for (int row = 0; row < s; ++row) {
        for (int col = 0; col < s; ++col) {
            const auto a = static_cast<std::uint32_t>(row * (s + 1) + col);
            const auto w = static_cast<std::uint32_t>(s + 1);
            // Both triangles run +Z before +X, so the cross product of their edges points up.
            triangles.insert(triangles.end(), {a, a + 1, a + w + 1, a, a + w + 1, a + w});
        }
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    m_meshFilter->sharedMesh = std::move(mesh);
    m_meshRenderer->SetSharedMaterial(mat);
    engine::Transform* t = m_meshRenderer->transform();
    const glm::vec3 p = t->position();
    // Vertices stay at y = 0 and the height goes into the transform; x and z are kept.
    t->SetPosition({p.x, height, p.z});
}
