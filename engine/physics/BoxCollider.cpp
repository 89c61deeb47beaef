/*
 * Turns a local centre and size into a Bullet box, a world bounding box and a volume. The setters
 * store their value and raise the shape revision; BuildShape reads the stored size later, together
 * with the scale it is given.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// The absolute value lets a mirrored scale work: size 1 at scale -2 gives a half extent of 1,
// while size 0 is raised to kMinExtent.
glm::vec3 HalfExtents(const glm::vec3& size, const glm::vec3& scale) {
    return glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(Collider::kMinExtent));
}
}  // namespace

void BoxCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    m_size = s;
    ShapeChanged();
}

// The half extents take the scale alone, because OrientedBoxBounds applies the rotation itself.
Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    return OrientedBoxBounds(t->TransformPoint(m_center), t->rotation(), glm::abs(m_size * t->lossyScale()) * 0.5f);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) {
    const glm::vec3 he = HalfExtents(m_size, scale);
    auto shape = std::make_unique<btBoxShape>(physics::ToBt(he));
    // Bullet keeps the outer size and rounds the corners by the margin; thin boxes need a thin one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
    return shape;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    const glm::vec3 he = HalfExtents(m_size, scale);
    return 8.0f * he.x * he.y * he.z;
}

}  // namespace engine
