#pragma once
// A collider made from a Mesh's triangles (all sub-meshes), in the object's local space.
// Concave (the default): a static triangle mesh with smoothed internal edges, for track and
// scenery; it never joins a body (attachedRigidbody is null) and only follows its transform.
// Convex: the mesh's convex hull, usable on moving bodies. The shape is rebuilt when the mesh
// changes (its version) or when another mesh is set.
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

    Bounds bounds() const override;

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;
    bool CanJoinBody() const override { return m_convex; }
    bool SourceChanged() const override;
    bool UsesInternalEdges() const override { return !m_convex; }

    std::shared_ptr<Mesh> m_mesh;
    bool m_convex = false;
    const Mesh* m_builtMesh = nullptr;
    std::uint64_t m_builtVersion = 0;
};

}  // namespace engine
