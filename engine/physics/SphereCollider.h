#pragma once
// A sphere of `radius` around `center` (local space); the radius scales with the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);

    Bounds bounds() const override;

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    glm::vec3 ShapeCenter() const override { return m_center; }
    float Volume(const glm::vec3& scale) const override;

    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

}  // namespace engine
