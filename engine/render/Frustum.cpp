/*
 * Derives six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them, counting a point on a plane as inside.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // GLM indexes by column first, so each row is gathered by hand. Clip rule x >= -w becomes
    // dot(r3 + r0, p) >= 0, and x <= w gives r3 - r0.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    m_planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : m_planes) {
        // Unit normals make d a true distance.
        const float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const auto& p : m_planes) {
        const glm::vec3 n(p);
        // Distance of the box's most inward corner.
        const float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + r < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const auto& p : m_planes) {
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
