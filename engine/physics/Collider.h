#pragma once
// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its own object or
// an ancestor (its attachedRigidbody): solid colliders of one body form its compound shape. Without
// a body a collider is static; it still follows its transform when moved.
//
// Triggers report overlaps instead of colliding: after each physics step every component of both
// objects (and of each side's attached body's object) receives OnTriggerEnter once per new
// overlap and OnTriggerExit when it ends, as long as the other collider is alive. Disabled
// components are told too (authored content expects it); components of inactive objects are not.
// A pair raises events only when at least one side has a Rigidbody (a kinematic one will do), so
// a moving trigger such as the runner's needs one.
//
// The shape scales with the transform's lossy scale. Colliders register with the PhysicsSystem
// while enabled.
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics {
class PhysicsWorld;
struct ColliderEntry;
}  // namespace physics

class Collider : public Component {
public:
    // Shapes never get thinner than this, so a collider scaled to zero stays valid.
    static constexpr float kMinExtent = 1e-4f;

    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape as the transform places it now.
    virtual Bounds bounds() const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Subclasses call this when a shape parameter changes.
    void ShapeChanged() { ++m_shapeRevision; }
    // World bounds of a box with the given world centre, rotation and half extents.
    static Bounds OrientedBoxBounds(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

private:
    friend class physics::PhysicsWorld;

    // The Bullet shape for a transform whose lossy scale is `scale`, centred on the shape's own
    // origin; null when there is nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) = 0;
    // Where the shape's origin sits in the collider's local (unscaled) space.
    virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }
    // Volume of the scaled shape, used to spread a body's mass over its colliders.
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Concave meshes cannot be part of a moving body: they stay static.
    virtual bool CanJoinBody() const { return true; }
    // The source data (a mesh) changed since the last BuildShape.
    virtual bool SourceChanged() const { return false; }
    // Static triangle meshes smooth contacts over internal edges.
    virtual bool UsesInternalEdges() const { return false; }

    physics::ColliderEntry* m_entry = nullptr;
    std::uint64_t m_shapeRevision = 0;
    bool m_isTrigger = false;
};

}  // namespace engine
