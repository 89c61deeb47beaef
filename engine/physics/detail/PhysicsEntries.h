#pragma once
// The physics system's records of registered colliders and bodies, with the Bullet objects that
// stand for them. Internal to engine/physics.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics {

class PhysicsWorld;
struct BodyEntry;
struct ColliderEntry;

// The user pointer of every Bullet object we create: which record it stands for.
struct ObjectTag {
    ColliderEntry* collider = nullptr;  // a static or trigger collider's own object
    BodyEntry* body = nullptr;          // a rigid body's object
};

enum class ColliderRole {
    None,      // not in the simulation (no shape, or waiting for the next sync)
    Static,    // own static object
    Trigger,   // own trigger object, following the transform (and the attached body, if any)
    BodyPart,  // a child shape of its body's compound
};

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // registration order: every iteration and event order follows it
    ColliderRole role = ColliderRole::None;
    BodyEntry* body = nullptr;  // the attached body (BodyPart and Trigger roles)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger roles
    ObjectTag tag;
    int layer = 0;
    bool trigger = false;
    bool resolved = false;  // role and body decided at least once
    bool rebind = false;    // a body came or went above it: find its body again
    bool refresh = false;   // own object's broadphase pairs must be re-filtered
    std::size_t slot = 0;   // index in the world's list
    float volume = 0.0f;

    // Caches that let an unchanged collider skip its sync.
    unsigned long long transformVersion = ~0ull;
    std::uint64_t shapeRevision = ~0ull;
    glm::vec3 shapeScale{0.0f};
    std::vector<const Transform*> chain;  // from the collider's transform up to its body's (or the root)
    // Pose in the body's frame (BodyPart) or in the world (own objects).
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    PhysicsWorld* world = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // two parts or more; one part is the body's shape itself
    ObjectTag tag;
    std::vector<ColliderEntry*> parts;     // solid colliders, by serial; compound child i is parts[i]
    std::vector<ColliderEntry*> triggers;  // trigger colliders attached to this body
    btTransform centerOfMass = btTransform::getIdentity();  // body frame within the transform's frame
    std::uint32_t layerBits = 0;  // layers of the parts, for the broadphase test
    bool kinematic = false;
    bool detect = true;
    bool rebuild = true;       // parts or shapes changed
    bool partsMoved = false;   // only part poses changed
    bool teleport = true;      // next pose sync jumps (no swept velocity)
    bool refresh = false;      // broadphase pairs must be re-filtered
    bool inWorld = false;
    bool everInWorld = false;
    bool wasActive = false;    // awake at the last write-back
    std::size_t slot = 0;
    unsigned long long transformVersion = ~0ull;
};

}  // namespace engine::physics
