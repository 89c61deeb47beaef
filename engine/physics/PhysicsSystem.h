#pragma once
// The physics step of the frame loop. Obtain it with World::Get().GetOrAddSystem<PhysicsSystem>();
// colliders and bodies register with it while enabled. Each fixed step it advances the simulation
// by Time::fixedDeltaTime() and then raises the trigger callbacks (see Collider.h). The same
// inputs, in the same order, give the same results.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics {
class PhysicsWorld;
}

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep() override;
    // One step of `dt` seconds outside the frame loop (tools, benchmarks).
    void Simulate(float dt);
    // Pushes transform and component changes into the simulation now (queries do it themselves).
    void SyncTransforms();

    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // Trigger pairs overlapping after the last step.
    std::size_t overlapCount() const;

    // Used by the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

private:
    std::unique_ptr<physics::PhysicsWorld> m_world;
};

}  // namespace engine
