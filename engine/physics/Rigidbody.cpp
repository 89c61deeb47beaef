/*
 * Holds a body's settings and pending input, and passes changes on to Bullet while PhysicsWorld
 * has an entry for it. m_entry is null while the component is unregistered, so it is tested before
 * Bullet is touched; settings are stored either way and read by RebuildBody at registration.
 * Forces only accumulate here: PhysicsWorld::ApplyForces turns them into velocity and clears them
 * at the next step. Pose changes go through the transform, which the world's Sync copies into
 * Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

using physics::ToBt;
using physics::ToGlm;

Rigidbody::~Rigidbody() {
    // m_entry is already null if OnDisable ran or the PhysicsWorld was destroyed first. FindSystem
    // is used rather than GetOrAddSystem so that teardown does not create a system.
    if (m_entry && World::Exists()) {
        if (auto* sys = World::Get().FindSystem<PhysicsSystem>()) sys->Unregister(this);
    }
}

void Rigidbody::OnEnable() { World::Get().GetOrAddSystem<PhysicsSystem>().Register(this); }

void Rigidbody::OnDisable() {
    if (!World::Exists()) return;
    if (auto* sys = World::Get().FindSystem<PhysicsSystem>()) sys->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    const float m = std::max(mass, 1e-7f);
    if (m == m_mass) return;
    m_mass = m;
    // A kinematic body has zero mass in Bullet, so there is nothing to update; RebuildBody reads
    // m_mass when the body turns dynamic again.
    if (m_entry && !m_isKinematic) m_entry->world->RebuildBody(*m_entry);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (m_entry) m_entry->world->RebuildBody(*m_entry);
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (m_entry) {
        m_entry->world->ApplyGravity(*m_entry);
        if (use) m_entry->body->activate(true);
    }
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (m_detectCollisions == detect) return;
    m_detectCollisions = detect;
    if (m_entry) m_entry->world->RefreshPairs(*m_entry);
}

// Not pushed to Bullet here: ApplyDamping reads both drag values before each step.
void Rigidbody::SetDrag(float drag) { m_drag = std::max(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { m_angularDrag = std::max(drag, 0.0f); }

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    if (m_entry) m_entry->world->ApplyFactors(*m_entry);
}

glm::vec3 Rigidbody::velocity() const { return m_entry ? ToGlm(m_entry->body->getLinearVelocity()) : m_velocity; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // The stored copy seeds the Bullet body when a dynamic one registers, and Unregister writes
    // the last velocity back into it. While registered, velocity() reads the Bullet body instead.
    m_velocity = v;
    if (m_entry && !m_isKinematic) {
        m_entry->body->setLinearVelocity(ToBt(v));
        m_entry->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return m_entry ? ToGlm(m_entry->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    m_angularVelocity = w;
    if (m_entry && !m_isKinematic) {
        m_entry->body->setAngularVelocity(ToBt(w));
        m_entry->body->activate(true);
    }
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetPosition(const glm::vec3& p) {
    transform()->SetPosition(p);
    // The flag makes SyncBodyPose move the interpolation pose too, so a kinematic body gets no
    // sweep velocity from the jump.
    if (m_entry) m_entry->teleport = true;
}

void Rigidbody::SetRotation(const glm::quat& r) {
    transform()->SetRotation(r);
    if (m_entry) m_entry->teleport = true;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!m_entry) return transform()->position();
    const physics::BodyEntry& b = *m_entry;
    // From the transform, so a move made since the last step counts.
    const btTransform pose = physics::MakeTransform(transform()->position(), transform()->rotation()) * b.centerOfMass;
    return ToGlm(pose.getOrigin());
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (m_entry) {
        m_movePosition = p;
    } else {
        transform()->SetPosition(p);
    }
}

void Rigidbody::MoveRotation(const glm::quat& r) {
    if (m_entry) {
        m_moveRotation = r;
    } else {
        transform()->SetRotation(r);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!m_entry || m_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: m_force += force; break;
        case ForceMode::Acceleration: m_acceleration += force; break;
        case ForceMode::Impulse: m_impulse += force; break;
        case ForceMode::VelocityChange: m_velocityChange += force; break;
    }
    m_entry->body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!m_entry || m_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: m_torque += torque; break;
        case ForceMode::Acceleration: m_angularAcceleration += torque; break;
        case ForceMode::Impulse: m_torqueImpulse += torque; break;
        case ForceMode::VelocityChange: m_angularVelocityChange += torque; break;
    }
    m_entry->body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm runs from the centre of mass. A force of (0, 10, 0) applied 2 units along +x
    // from it gives a torque of (0, 0, 20).
    AddTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier, ForceMode mode) {
    if (!m_entry || m_isKinematic) return;
    const glm::vec3 com = worldCenterOfMass();
    const float distance = glm::length(com - position);
    if (radius > 0.0f && distance > radius) return;
    // With force 100 and radius 10, a body 4 away gets 100 * (1 - 0.4) = 60. The distance is taken
    // from the real position, not from the lowered point used for the direction.
    const float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    const glm::vec3 away = com - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(away);
    const glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * strength, mode);
}

void Rigidbody::Sleep() {
    if (!m_entry || m_isKinematic) return;
    // Pending forces left in place would make ApplyForces wake the body again at the next step.
    ClearPendingForces();
    m_entry->body->setLinearVelocity(btVector3(0, 0, 0));
    m_entry->body->setAngularVelocity(btVector3(0, 0, 0));
    m_entry->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (m_entry) m_entry->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return m_entry && m_entry->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::ClearPendingForces() {
    m_force = m_acceleration = m_impulse = m_velocityChange = glm::vec3(0.0f);
    m_torque = m_angularAcceleration = m_torqueImpulse = m_angularVelocityChange = glm::vec3(0.0f);
}

}  // namespace engine
