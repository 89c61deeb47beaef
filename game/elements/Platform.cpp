/*
 * Builds a box that bends with the track, points a sign to its open side and tells a player the
 * space it leaves. Configure passes the dimensions to TrackBox and then poses the optional sign.
 * GenerateMesh samples the spline in rings of four corners along the length, joins neighbouring
 * rings into four faces and closes the front with a separate cap. The stored position and size
 * feed the sign, the mesh and the limits alike.
 */
#include "game/elements/Platform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillo {

// Only the box's top height is worked out here; playerDist has no influence on the result.
glm::vec4 Platform::GetLimits(float xMin, float xMax, float posX, float posY, float /*playerDist*/,
                              float playerHeight) const {
    return LimitsWithTop(m_positionY + m_height, xMin, xMax, posX, posY, playerHeight);
}

void Platform::Configure(float positionX, float positionY, float positionZ, float length, float width, float height,
                         const BezierSpline& spline) {
    TrackBox::Configure(positionX, positionY, positionZ, length, width, height, spline);
    engine::GameObject* hint = m_sideHint.get();
    if (!hint) return;
    // A box with no height or length has no front to carry the sign, so it is hidden there as well
    // as on raised decks.
    const bool onRoad = m_positionY <= 0.0f && m_height > 0.0f && m_length > 0.0f;
    hint->SetActive(onRoad);
    if (!onRoad) return;
    const BezierSpline::Section sec = spline.GetSectionFromDist(m_positionZ);
    const glm::vec3 forward = glm::normalize(sec.direction);
    engine::Transform* t = hint->transform();
    // Just in front of the box's front face, half way up.
    t->SetLocalPosition(sec.up * (m_height * 0.5f) - forward * 0.03f);
    glm::quat rotation = engine::Quat::LookRotation(forward, sec.up);
    // A box on the left leaves the right open, and the other way round; the arrows turn half a turn
    // about the face's normal to point left.
    if (m_positionX > 0.0f) rotation = rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    t->SetLocalRotation(rotation);
    // Scales with the smaller side of the face: 1.2 gives 1, 0.2 would give 0.17 and is held at
    // 0.3, and 3 would give 2.5 and is held at 1.5.
    const float size = std::clamp(std::min(m_height, m_width) / 1.2f, 0.3f, 1.5f);
    t->SetLocalScale(glm::vec3(size));
}

void Platform::GenerateMesh(const BezierSpline& spline) {
    if (!CanBuild(spline, "Platform")) return;
    const int segments = static_cast<int>(m_length / precision);
    // One ring more than whole segments need, for the remainder. With length 1.7 and precision 0.5
    // there are 3 segments and 5 rings, at 0, 0.5, 1, 1.5 and 1.7; with length 1.5 the last two
    // rings coincide.
    const int rings = segments + 2;
    const std::size_t capStart = static_cast<std::size_t>(8 * rings);
    std::vector<glm::vec3> vertices(capStart + 4);
    std::vector<glm::vec2> uvs(capStart + 4);

    // u runs around the section's outline in world units.
    const float u1 = 0.25f + m_height;
    const float u2 = u1 + m_width;
    // With height 1 and width 2 the corners get 0.25, 1.25, 3.25 and 4.25: up one side, across the
    // top and down the other.
    const float cornerU[4] = {0.25f, u1, u2, u2 + m_height};
    for (int n = 0; n < rings; ++n) {
        const float dist = m_positionZ + std::min(precision * static_cast<float>(n), m_length);
        glm::vec3 corners[4];
        SectionCorners(spline, spline.GetSectionFromDist(dist), m_height, corners);
        // Each corner twice, so every face gets its own normals.
        for (int c = 0; c < 4; ++c) {
            for (int copy = 0; copy < 2; ++copy) {
                const std::size_t v = static_cast<std::size_t>(8 * n + 2 * c + copy);
                vertices[v] = corners[c];
                uvs[v] = {cornerU[c], dist};
            }
        }
    }

    std::vector<std::uint32_t> triangles;
    // Each strip between two rings has 4 faces of 2 triangles, which is 24 indices; the cap adds
    // 6.
    triangles.reserve(static_cast<std::size_t>(24 * (segments + 1) + 6));
    for (int n = 0; n + 1 < rings; ++n) {
        const auto ring = static_cast<std::uint32_t>(8 * n);
        // Right side, top, left side.
        for (std::uint32_t c = 0; c < 3; ++c) {
            // A face runs from the second copy of one corner to the first copy of the next:
            // vertices 1-2, 3-4 and 5-6 of the ring. Adding 8 gives the same vertex one ring
            // further on.
            const std::uint32_t a = ring + 2 * c + 1;
            const std::uint32_t b = ring + 2 * c + 2;
            triangles.insert(triangles.end(), {a, b, a + 8, b, b + 8, a + 8});
        }
        // The bottom closes the loop with the two copies left over, 0 and 7.
        triangles.insert(triangles.end(), {ring, ring + 8, ring + 7, ring + 7, ring + 8, ring + 15});
    }
    // The front cap faces the approaching player.
    constexpr glm::vec2 kCapUV[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t c = 0; c < 4; ++c) {
        // Takes the first copy of each corner of ring 0 into vertices of its own, so the cap
        // shares neither normals nor uvs with the sides.
        vertices[capStart + c] = vertices[2 * c];
        uvs[capStart + c] = kCapUV[c];
    }
    const auto f = static_cast<std::uint32_t>(capStart);
    triangles.insert(triangles.end(), {f, f + 2, f + 1, f + 2, f, f + 3});

    InstallMesh(std::move(vertices), std::move(triangles), std::move(uvs));
}

}  // namespace Quillo
