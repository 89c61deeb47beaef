/*
 * Ties a collider's active life to the PhysicsSystem and finds the body it moves with. Enabling
 * registers it and creates the system if needed. Disabling and destruction merely look for an
 * existing system, so teardown does not create one.
 */
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Collider::~Collider() {
    // Normally gone in OnDisable; this covers a collider freed while still registered.
    if (m_entry && World::Exists()) {
        if (auto* sys = World::Get().FindSystem<PhysicsSystem>()) sys->Unregister(this);
    }
}

// The columns of r are the box axes in world space, and their absolute values add up to the reach.
// Half extents of 1 turned 45 degrees about Y reach 1.414 along X and Z.
Bounds Collider::OrientedBoxBounds(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    Bounds b;
    b.center = center;
    for (int i = 0; i < 3; ++i) b.extents += glm::abs(r[i]) * halfExtents[i];
    return b;
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

// The walk starts at the collider's own object; a disabled body is passed over and the search goes
// on upward.
Rigidbody* Collider::attachedRigidbody() const {
    if (!CanJoinBody() || !gameObject()) return nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnable() { World::Get().GetOrAddSystem<PhysicsSystem>().Register(this); }

void Collider::OnDisable() {
    if (!World::Exists()) return;
    if (auto* sys = World::Get().FindSystem<PhysicsSystem>()) sys->Unregister(this);
}

}  // namespace engine
