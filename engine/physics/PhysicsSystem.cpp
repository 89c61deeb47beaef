/*
 * Forwards physics calls to one PhysicsWorld that the system owns for its whole life, which keeps
 * Bullet types out of the public header. FixedStep advances it by the engine's fixed step and
 * Simulate by a step the caller picks. The destructor is defined here because unique_ptr needs the
 * complete PhysicsWorld type to delete it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : m_world(std::make_unique<physics::PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep() {
    ProfileScope profile(ProfileSection::Physics);
    m_world->Step(Time::fixedDeltaTime());
}
void PhysicsSystem::Simulate(float dt) { m_world->Step(dt); }
void PhysicsSystem::SyncTransforms() { m_world->Sync(); }

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    return m_world->OverlapSphere(center, radius, layerMask, triggers);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared first because PhysicsWorld::Raycast fills the hit only on success, so a miss leaves
    // default values and not those of an earlier call.
    hit = RaycastHit{};
    return m_world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::size_t PhysicsSystem::colliderCount() const { return m_world->colliderCount(); }
std::size_t PhysicsSystem::bodyCount() const { return m_world->bodyCount(); }
std::size_t PhysicsSystem::overlapCount() const { return m_world->overlapCount(); }

void PhysicsSystem::Register(Collider* c) { m_world->Register(c); }
void PhysicsSystem::Unregister(Collider* c) { m_world->Unregister(c); }
void PhysicsSystem::Register(Rigidbody* rb) { m_world->Register(rb); }
void PhysicsSystem::Unregister(Rigidbody* rb) { m_world->Unregister(rb); }

}  // namespace engine
