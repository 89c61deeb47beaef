/*
 * Derives world bounds, a Bullet shape and a volume from one scaled radius and height. Scaled
 * feeds all three, so they share the same limits. The setters store a value and raise the shape
 * revision, leaving the rebuild to a later BuildShape call.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Scaled and bounds index vectors with this value, so anything outside 0..2 has to stop here.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider - direction " + std::to_string(axis) + " is not 0, 1 or 2");
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

// The larger cross scale sets the radius, which keeps the section round. With the default sizes
// and scale (2, 1, 3) the radius is 1.5 and the height of 2 is raised to 3, so h - 2r never drops
// below zero.
void CapsuleCollider::Scaled(const glm::vec3& scale, float& radius, float& height) const {
    const glm::vec3 s = glm::abs(scale);
    const auto a = static_cast<glm::length_t>(m_direction);
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    radius = std::max(std::abs(m_radius) * across, kMinExtent);
    height = std::max(std::abs(m_height) * s[a], 2.0f * radius);
}

Bounds CapsuleCollider::bounds() const {
    const Transform* t = transform();
    float r = 0, h = 0;
    Scaled(t->lossyScale(), r, h);
    glm::vec3 axis(0.0f);
    axis[static_cast<glm::length_t>(m_direction)] = 1.0f;
    // Half the straight part, spread over the world axes; the caps then add r on all sides. A
    // default capsule tilted 45 degrees reaches 0.5 * 0.707 + 0.5 = 0.85.
    const glm::vec3 along = glm::abs(t->rotation() * axis) * (0.5f * h - r);
    Bounds b;
    b.center = t->TransformPoint(m_center);
    b.extents = along + glm::vec3(r);
    return b;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    const float cylinder = h - 2.0f * r;  // Bullet measures the straight part only
    switch (m_direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    return Mathf::PI * r * r * (h - 2.0f * r) + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
