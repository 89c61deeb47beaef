/*
 * Builds a ramp mesh and answers how high its top is under the player. Both go through
 * HeightFraction, so the visible surface and the reported height follow one rule. Configure
 * records the direction; the base then stores the sizes and calls GenerateMesh, which lays rings
 * of four corners along the spline, joins them into four sides and hands the result to
 * InstallMesh.
 */
#include "game/elements/Slope.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

void Slope::Configure(float positionX, float positionY, float positionZ, float length, float width, float height,
                      const BezierSpline& spline) {
    // Set before the base call, which keeps only the absolute length and builds the mesh at once,
    // already using this flag.
    m_inverted = length < 0.0f;
    TrackBox::Configure(positionX, positionY, positionZ, length, width, height, spline);
}

float Slope::HeightFraction(float along) const {
    // A slope of no length is a wall at its full height.
    const float f = m_length != 0.0f ? along / m_length : 1.0f;
    // A quarter of the way along, f is 0.25; an inverted slope gives 0.75 there.
    return m_inverted ? 1.0f - f : f;
}

glm::vec4 Slope::GetLimmits(float xMin, float xMax, float posX, float posY, float playerDist,
                            float playerHeight) const {
    const float top = m_positionY + m_height * HeightFraction(playerDist - m_positionZ);
    return LimitsWithTop(top, xMin, xMax, posX, posY, playerHeight);
}

void Slope::GenerateMesh(const BezierSpline& spline) {
    if (!CanBuild(spline, "Slope")) return;
    // Length 10.5 at precision 1 gives 10 segments and 12 rings, at 0 to 10 and then 10.5, where
    // the min stops the last one.
    const int segments = static_cast<int>(m_length / precision);
    const int rings = segments + 2;
    const std::size_t vertexCount = static_cast<std::size_t>(4 * rings);
    std::vector<glm::vec3> vertices(vertexCount);
    std::vector<glm::vec2> uvs(vertexCount);

    for (int n = 0; n < rings; ++n) {
        const float along = std::min(precision * static_cast<float>(n), m_length);
        const float dist = m_positionZ + along;
        const float h = m_height * HeightFraction(along);
        glm::vec3 corners[4];
        SectionCorners(spline, spline.GetSectionFromDist(dist), h, corners);
        // u runs around the outline in world units, as on the platform, with this ring's height.
        const float cornerU[4] = {0.25f, 0.25f + h, 0.25f + h + m_width, 0.25f + 2.0f * h + m_width};
        for (int c = 0; c < 4; ++c) {
            const std::size_t v = static_cast<std::size_t>(4 * n + c);
            vertices[v] = corners[c];
            uvs[v] = {cornerU[c], dist};
        }
    }

    // One vertex per corner: normals are shared across the box's edges. Right side, top, left
    // side, bottom; no caps.
    std::vector<std::uint32_t> triangles;
    // Each of the segments + 1 gaps between rings takes 4 quads of 6 indices.
    triangles.reserve(static_cast<std::size_t>(24 * (segments + 1)));
    for (int n = 0; n + 1 < rings; ++n) {
        for (int c = 0; c < 4; ++c) {
            const auto a = static_cast<std::uint32_t>(4 * n + c);
            const auto b = static_cast<std::uint32_t>(4 * n + (c + 1) % 4);
            triangles.insert(triangles.end(), {a, b, a + 4, b, b + 4, a + 4});
        }
    }

    InstallMesh(std::move(vertices), std::move(triangles), std::move(uvs));
}

}  // namespace Quillo
