#pragma once
// A capsule around `center`: `height` is the full length including both caps, along the local
// axis `direction` (0 = X, 1 = Y, 2 = Z). A height below twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);
    float height() const { return m_height; }
    void SetHeight(float h);
    int direction() const { return m_direction; }
    void SetDirection(int axis);  // out-of-range values are logged and ignored

    Bounds bounds() const override;

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    glm::vec3 ShapeCenter() const override { return m_center; }
    float Volume(const glm::vec3& scale) const override;
    // Radius and full height after scaling.
    void Scaled(const glm::vec3& scale, float& radius, float& height) const;

    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace engine
