#pragma once
// The six planes of a view-projection matrix (GL clip space), for culling boxes.
#include <array>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane (a conservative test).
    bool Intersects(const Bounds& box) const;
    bool Contains(const glm::vec3& point) const;
    // Planes as (normal, d) with the normal pointing inside: left, right, bottom, top, near, far.
    const std::array<glm::vec4, 6>& planes() const { return m_planes; }

private:
    std::array<glm::vec4, 6> m_planes{};
};

}  // namespace engine
