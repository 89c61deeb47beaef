#pragma once
// A body simulated by the physics system. Its colliders are the enabled colliders on its own object
// and on child objects that have no nearer body; their volumes spread the mass.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to the transform after
// each step; moving the transform yourself teleports the body (velocity kept). Kinematic bodies
// follow their transforms each step and push dynamic bodies with the speed of that motion; a jump
// faster than kTeleportSpeed is taken as a teleport instead.
//
// Forces and impulses are applied at the next physics step. Position constraints and rotation
// constraints freeze world axes.
#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

namespace physics {
class PhysicsWorld;
struct BodyEntry;
}  // namespace physics

enum class ForceMode {
    Force,           // mass x distance / time^2, spread over the step
    Acceleration,    // distance / time^2, ignores mass
    Impulse,         // mass x distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) != 0;
}

class Rigidbody final : public Component {
public:
    static constexpr float kTeleportSpeed = 100.0f;  // m/s

    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float mass);  // clamped to at least 1e-7
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    // Off: the body collides with nothing and raises no trigger events (queries still see it).
    bool detectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool detect);
    // Velocity damping per second: v *= 1 / (1 + drag * dt) each step.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints c);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);

    // The body's pose (its transform's, as the simulation sees it).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports the body and its transform.
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 worldCenterOfMass() const;

    // Moves the body to the pose at the next step: kinematic bodies sweep there (pushing what is in
    // the way), dynamic ones are teleported.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& r);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position` along the line to the centre of mass, as if the explosion sat
    // `upwardsModifier` below it (so bodies get lifted). The strength falls off linearly from
    // `force` at the centre to 0 at `radius`; nothing beyond it. A radius of 0 applies the full
    // force at any distance. A body at the centre is pushed straight up.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class physics::PhysicsWorld;
    void ClearPendingForces();

    physics::BodyEntry* m_entry = nullptr;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    bool m_detectCollisions = true;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    // Velocities while not registered with the system.
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    // Accumulated until the next step.
    glm::vec3 m_force{0.0f}, m_acceleration{0.0f}, m_impulse{0.0f}, m_velocityChange{0.0f};
    glm::vec3 m_torque{0.0f}, m_angularAcceleration{0.0f}, m_torqueImpulse{0.0f}, m_angularVelocityChange{0.0f};
    std::optional<glm::vec3> m_movePosition;
    std::optional<glm::quat> m_moveRotation;
};

}  // namespace engine
