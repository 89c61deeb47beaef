#pragma once
// The Bullet world behind the PhysicsSystem: keeps Bullet's objects in step with the registered
// colliders and bodies, runs the simulation, writes dynamic poses back and tracks trigger
// overlaps. Internal to engine/physics (it includes Bullet).
//
// Each Step: Sync (transform and component changes into Bullet, forces into velocities) ->
// one Bullet step -> dynamic poses into transforms -> trigger overlaps -> enter/exit callbacks.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsEntries.h"
#include "engine/physics/detail/TriggerTracker.h"

namespace engine::physics {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    // Brings Bullet up to date with transforms and components (queries call it too).
    void Sync();
    void Step(float dt);

    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    std::size_t overlapCount() const { return m_triggers.count(); }

    // Body changes that take effect at once (called by Rigidbody).
    void RebuildBody(BodyEntry& b);
    void ApplyGravity(BodyEntry& b);
    void ApplyFactors(BodyEntry& b);
    void RefreshPairs(BodyEntry& b);

private:
    void SyncForQuery();  // Sync, and bounds fresh for the broadphase
    void SyncSettings();
    void ApplyMoves();
    void Compact();
    void SyncCollider(ColliderEntry& e);
    void Detach(ColliderEntry& e);
    void Attach(ColliderEntry& e, BodyEntry* body);
    BodyEntry* ResolveBody(ColliderEntry& e);
    void MarkSubtreeForRebind(const Rigidbody& rb);
    bool ChainStillValid(const ColliderEntry& e) const;
    void RelativePose(const ColliderEntry& e, glm::vec3& p, glm::quat& r) const;
    void WorldPose(const ColliderEntry& e, glm::vec3& p, glm::quat& r) const;
    void UpdatePartPoses(BodyEntry& b);
    void SyncBodyPose(BodyEntry& b);
    void ApplyForces(BodyEntry& b, float dt);
    void ApplyDamping(BodyEntry& b, float dt);
    bool WriteBack();  // true when a dynamic body moved
    std::vector<Overlap> CollectOverlaps();
    void WakeAround(const btCollisionObject& obj);
    void AddObject(btCollisionObject* obj);
    bool AcceptsQueryHit(const ColliderEntry* e, std::uint32_t layerMask, QueryTriggerInteraction triggers) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<btEmptyShape> m_emptyShape;  // bodies without colliders

    std::vector<std::unique_ptr<ColliderEntry>> m_colliders;  // by serial; null slots until Compact
    std::vector<std::unique_ptr<BodyEntry>> m_bodies;
    std::vector<BodyEntry*> m_writeOrder;
    TriggerTracker m_triggers;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_settingsVersion = 0;
    float m_dt;
    bool m_stepping = false;
    bool m_syncing = false;
    bool m_holes = false;       // null slots waiting for Compact
    bool m_aabbsStale = false;  // bodies moved since Bullet last updated their bounds
};

}  // namespace engine::physics
