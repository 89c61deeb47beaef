/*
 * Sweeps a four-corner box profile along a stretch of the spline and hands it to the mesh filter
 * as a new mesh. Instantiate passes its numbers to Configure, which stores them before calling
 * GenerateMesh, since that method reads the fields. Cross-sections ("rings") of four vertices are
 * placed, optionally thinned, joined by quads and closed with two end faces, whose eight vertices
 * sit behind the rings. If a check fails, GenerateMesh returns early and the filter keeps the mesh
 * it had.
 */
#include "game/track/BorderWall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/track/BezierSpline.h"
#include "game/track/StraightRings.h"

namespace Quillo {

const std::array<glm::vec3, 4> BorderWall::predefinedNormals = {
    glm::vec3(-1, 0, 0), glm::normalize(glm::vec3(-1, 1, 0)), glm::normalize(glm::vec3(1, 1, 0)),
    glm::vec3(1, 0, 0)};

BorderWall* BorderWall::Instantiate(const engine::Template& borderWallTemplate, float positionX, float positionZ,
                                    float length, float width, float height, const BezierSpline& spline,
                                    engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(borderWallTemplate, parent);
    if (!go) return nullptr;
    auto* wall = go->GetComponent<BorderWall>();
    if (!wall) {
        engine::Log::ErrorF("BorderWall - the template {} has no BorderWall", borderWallTemplate.name());
        // The clone already exists here, so returning null without destroying it would leave a
        // stray object under the parent.
        engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    wall->Configure(positionX, positionZ, length, width, height, spline);
    return wall;
}

void BorderWall::Awake() {
    if (!m_meshFilter) m_meshFilter = GetComponent<engine::MeshFilter>();
}

engine::MeshFilter& BorderWall::Filter() {
    // Looked up again because a mesh can be generated before Awake has run; a filter is added only
    // if the object has none.
    if (!m_meshFilter) m_meshFilter = GetComponent<engine::MeshFilter>();
    if (!m_meshFilter) m_meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    return *m_meshFilter;
}

void BorderWall::Configure(float positionX, float positionZ, float length, float width, float height,
                           const BezierSpline& spline) {
    m_positionZ = positionZ;
    m_length = std::fabs(length);
    m_height = height;
    m_width = width;
    m_positionX = positionX;
    GenerateMesh(spline);
}

void BorderWall::GenerateMesh(const BezierSpline& spline) {
    // The negated comparison refuses NaN as well as zero and negatives; the value divides the
    // length below.
    if (!(precision > 0.0f)) {
        engine::Log::ErrorF("BorderWall - GenerateMesh: precision must be positive (is {})", precision);
        return;
    }
    if (spline.CurveCount() == 0) {
        engine::Log::Error("BorderWall - GenerateMesh: the spline has no curve");
        return;
    }
    const int segments = static_cast<int>(m_length / precision);
    // The extra two are the start ring and one clamped to the end. Length 10.5 at precision 1
    // gives 10 segments and 12 rings, at offsets 0 to 10 and then 10.5; length 10 puts the last
    // two rings on the same spot.
    int rings = segments + 2;
    std::size_t ringVertices = static_cast<std::size_t>(4 * rings);
    std::vector<glm::vec3> vertices(ringVertices + 8);
    std::vector<glm::vec3> normals(ringVertices + 8);
    std::vector<glm::vec2> uvs(ringVertices + 8);

    const float u1 = 0.25f + m_height;
    const float u2 = u1 + m_width;
    // u unrolls the profile in world units, so the texture keeps its scale around the corners:
    // height 0.5 and width 0.25 give 0.25, 0.75, 1.0 and 1.5.
    const float cornerU[4] = {0.25f, u1, u2, u2 + m_height};
    const float cornerY[4] = {0.0f, m_height, m_height, 0.0f};
    const float end = m_positionZ + m_length;
    std::vector<float> ringDist(static_cast<std::size_t>(rings));
    for (int n = 0; n < rings; ++n) {
        const float dist = std::min(m_positionZ + precision * static_cast<float>(n), end);
        ringDist[static_cast<std::size_t>(n)] = dist;
        const BezierSpline::Section sec = spline.GetSectionFromDist(dist);
        // A road narrowed by a negative multiplier leaves the wall where it was.
        const float left = std::max(sec.leftWidth, 0.0f);
        const float right = std::max(sec.rightWidth, 0.0f);
        for (int c = 0; c < 4; ++c) {
            // The first pair is the left side of the box in all three cases below, so one triangle
            // winding serves both edges of the road. With m_positionX -2, thickness 0.25 and no
            // widening, the pairs lie at -2 and -2.25.
            const bool firstPair = c < 2;
            float s = 0.0f;
            if (m_positionX > 0.0f) s = m_positionX + sec.width + left + (firstPair ? m_width : 0.0f);
            else if (m_positionX < 0.0f) s = m_positionX - sec.width - right - (firstPair ? 0.0f : m_width);
            else s = sec.width + left - (firstPair ? 0.0f : m_width);
            const std::size_t v = static_cast<std::size_t>(4 * n + c);
            vertices[v] = sec.point + sec.up * cornerY[c] + sec.side * s;
            normals[v] = predefinedNormals[static_cast<std::size_t>(c)];
            uvs[v] = {cornerU[c], dist};
        }
    }

    if (tolerance > 0.0f) {
        // Every cross-section has the same four normals, so only positions and uvs move.
        rings = DropStraightRings(vertices, uvs, ringDist, 4, tolerance);
        // Triangles and end faces are addressed from these counts, so they must follow the
        // thinning; the eight spare slots move up with them.
        ringVertices = static_cast<std::size_t>(4 * rings);
        vertices.resize(ringVertices + 8);
        normals.resize(ringVertices + 8);
        uvs.resize(ringVertices + 8);
    }

    std::vector<std::uint32_t> triangles;
    triangles.reserve(static_cast<std::size_t>(18 * (rings - 1) + 12));
    for (int n = 0; n + 1 < rings; ++n) {
        // Both faces and the top; the bottom lies on the road and is never seen.
        for (int c = 0; c < 3; ++c) {
            const auto a = static_cast<std::uint32_t>(4 * n + c);
            triangles.insert(triangles.end(), {a, a + 4, a + 1, a + 1, a + 4, a + 5});
        }
    }

    // End faces face along the track: backwards at the start, forwards at the end.
    const auto first = static_cast<std::uint32_t>(ringVertices);
    const auto last = first + 4;
    const std::size_t lastRing = ringVertices - 4;
    const glm::vec3 startNormal = -spline.GetDirectionFromDist(m_positionZ);
    const glm::vec3 endNormal = spline.GetDirectionFromDist(end);
    constexpr glm::vec2 kStartUV[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    constexpr glm::vec2 kEndUV[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (std::size_t c = 0; c < 4; ++c) {
        // Corners are copied, not shared, because the end faces need their own normals and texture
        // coordinates.
        vertices[first + c] = vertices[c];
        normals[first + c] = startNormal;
        uvs[first + c] = kStartUV[c];
        vertices[last + c] = vertices[lastRing + c];
        normals[last + c] = endNormal;
        uvs[last + c] = kEndUV[c];
    }
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    // Wound opposite to the start face, as it looks the other way.
    triangles.insert(triangles.end(), {last, last + 2, last + 1, last, last + 3, last + 2});

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = gameObject()->name();
    mesh->vertices = std::move(vertices);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->normals = std::move(normals);
    mesh->uv = std::move(uvs);
    mesh->RecalculateBounds();
    Filter().sharedMesh = std::move(mesh);
}

}  // namespace Quillo
