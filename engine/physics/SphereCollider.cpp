/*
 * Computes a sphere collider's shape, bounds and volume from one scaled radius, so the three agree
 * for any scale. The setters call ShapeChanged after storing the new value.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
float ScaledRadius(float radius, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    // The absolute values make mirrored scales count by size: radius 0.5 with scale (1, -3, 2)
    // gives 0.5 * 3 = 1.5. The lower limit keeps a zero radius or scale from giving an empty
    // shape.
    return std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), Collider::kMinExtent);
}
}  // namespace

void SphereCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

Bounds SphereCollider::bounds() const {
    const Transform* t = transform();
    Bounds b;
    b.center = t->TransformPoint(m_center);
    b.extents = glm::vec3(ScaledRadius(m_radius, t->lossyScale()));
    return b;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) {
    return std::make_unique<btSphereShape>(ScaledRadius(m_radius, scale));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = ScaledRadius(m_radius, scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
