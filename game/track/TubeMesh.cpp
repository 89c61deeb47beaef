/*
 * Builds a tube by placing a ring of vertices around the spline at even distances and joining
 * neighbouring rings with triangles. GenerateMesh needs both the spline and the mesh filter, which
 * Reset can fetch from the same object. The filter receives the mesh only once it is complete, so
 * a rejected setting leaves the earlier tube in place.
 */
#include "game/track/TubeMesh.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "game/track/BezierSpline.h"

namespace {
// Keeps a mistyped precision from asking for millions of rings.
constexpr float kMaxRings = 1e6f;
}  // namespace

void TubeMesh::Reset() {
    m_spline = GetComponent<BezierSpline>();
    m_meshFilter = GetComponent<engine::MeshFilter>();
}

void TubeMesh::GenerateMesh() {
    if (!m_spline || !m_meshFilter) {
        engine::Log::Error("TubeMesh - " + gameObject()->name() + " has no spline or no mesh filter");
        return;
    }
    const float rings = (m_spline->TotalLength() + 1.0f) / precision;
    // The negated comparisons also reject NaN, and the ring limit is tested before the cast to
    // int, which is undefined for values out of range.
    if (m_definition < 1 || !(precision > 0.0f) || !(rings < kMaxRings)) {
        engine::Log::Error(fmt::format("TubeMesh - definition {} and precision {} make no tube", m_definition, precision));
        return;
    }
    const int d = m_definition;
    const int count = static_cast<int>(rings);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = gameObject()->name();
    // There are count + 1 rings because count is the number of strips between them.
    const auto vertexCount = static_cast<std::size_t>(count + 1) * static_cast<std::size_t>(d);
    mesh->vertices.reserve(vertexCount);
    mesh->uv.reserve(vertexCount);
    mesh->colors.assign(vertexCount, glm::vec4(1, 0, 0, 1));

    // The reference vector is carried from ring to ring so the tube does not twist on turns.
    glm::vec3 r(0, 1, 0);
    for (int i = 0; i <= count; ++i) {
        const float dist = precision * static_cast<float>(i);
        const auto section = m_spline->GetSectionFromDist(dist);
        const glm::vec3 f = section.direction;
        // For a unit f this equals r - f * dot(r, f): the part of the previous reference that lies
        // along the new direction is removed, leaving r perpendicular to it.
        r = -glm::cross(glm::cross(r, f), f);
        for (int j = 0; j < d; ++j) {
            // Vertices are spread evenly around the ring, 45 degrees apart for a definition of 8,
            // and the spline's own angle rolls the whole ring.
            const float angle = section.angle - 90.0f + 360.0f / static_cast<float>(d) * static_cast<float>(j);
            mesh->vertices.push_back(section.point + (engine::Quat::AngleAxis(angle, f) * r) * m_radius);
            mesh->uv.emplace_back(static_cast<float>(j) / static_cast<float>(d), dist);
        }
    }

    std::vector<std::uint32_t> triangles;
    auto add = [&](int a, int b, int c) {
        // Swapping two corners flips the facing of the triangle.
        if (m_inverted) std::swap(b, c);
        triangles.insert(triangles.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                           static_cast<std::uint32_t>(c)});
    };
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < d; ++j) {
            const int a = j + i * d;
            if (j < d - 1) {
                add(a, a + 1, a + d);
                add(a + 1, a + d + 1, a + d);
            } else if (d > 2) {
                // The last column joins back to the ring's first vertex: with d = 8, i = 1 and j =
                // 7, a is 15 and the triangles are (15, 8, 23) and (8, 16, 23). With two vertices
                // this would only retrace the strip already made.
                add(a, i * d, a + d);
                add(i * d, (i + 1) * d, a + d);
            }
        }
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    m_meshFilter->sharedMesh = std::move(mesh);
}
