/*
 * Builds a Bullet shape from a mesh in one of two forms: a convex hull, or a triangle mesh that
 * owns copies of its arrays. BuildShape records which mesh and version it read, and SourceChanged
 * compares against that record to tell when the shape is stale. The bounds are worked out from the
 * live vertices on each call, so they can be ahead of the built shape.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Bullet's triangle mesh only points at its arrays; this keeps them (and the edge information)
// alive exactly as long as the shape. The storage base is built first, so the arrays exist
// before the mesh shape reads them.
struct TriangleStorage {
    // Members are initialised in this order, and array takes pointers into both vectors, so it
    // must stay below them. Resizing either vector later would leave those pointers dangling.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    btTriangleInfoMap edgeInfo;

    // Counts are in triangles and vertices, strides in bytes. A quad with 12 scalars and 6 indices
    // gives 4 vertices and 2 triangles.
    TriangleStorage(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(btScalar))) {}
};

class OwnedTriangleMeshShape : private TriangleStorage, public btBvhTriangleMeshShape {
public:
    OwnedTriangleMeshShape(std::vector<btScalar> v, std::vector<int> i)
        : TriangleStorage(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {
        // The shape keeps a pointer to edgeInfo, which is why the map lives in the storage base
        // and outlasts the Bullet base.
        btGenerateInternalEdgeInfo(this, &edgeInfo);
    }
};

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}

// m_builtMesh is compared as an address and never dereferenced, so it may outlive the mesh it came
// from.
bool MeshCollider::SourceChanged() const {
    return m_mesh.get() != m_builtMesh || (m_mesh && m_mesh->version() != m_builtVersion);
}

// Transforms every vertex, so the cost grows with the mesh. Without vertices the result sits at
// the object's position.
Bounds MeshCollider::bounds() const {
    Bounds b;
    const Transform* t = transform();
    if (!m_mesh || m_mesh->vertices.empty()) {
        b.center = t->position();
        return b;
    }
    // Starting from opposite extremes lets the first vertex replace both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : m_mesh->vertices) {
        const glm::vec3 w = t->TransformPoint(v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) {
    // Recorded before the early return, so an empty mesh is not reported as changed again until
    // its version moves.
    m_builtMesh = m_mesh.get();
    m_builtVersion = m_mesh ? m_mesh->version() : 0;
    if (!m_mesh || m_mesh->vertices.empty()) return nullptr;
    const Mesh& mesh = *m_mesh;

    if (m_convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which would otherwise run for each
        // point; recalcLocalAabb then does it once, before getAabb reads it.
        for (const glm::vec3& v : mesh.vertices) hull->addPoint(physics::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The margin is 5% of the thinnest measured side: 0.2 gives 0.01, and from 0.8 upward it
        // stays at 0.04.
        hull->setMargin(std::clamp(0.05f * std::min({size.x(), size.y(), size.z()}), kMinExtent, 0.04f));
        return hull;
    }

    std::vector<btScalar> vertices;
    vertices.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& v : mesh.vertices) {
        const glm::vec3 s = v * scale;
        vertices.insert(vertices.end(), {s.x, s.y, s.z});
    }
    std::vector<int> indices;
    indices.reserve(mesh.triangleCount() * 3);
    const std::size_t vertexCount = mesh.vertices.size();
    bool skipped = false;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& tris = mesh.GetTriangles(sub);
        // Comparing i + 2 avoids unsigned underflow on short lists and drops an incomplete last
        // triple.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // Bullet reads vertices through these indices unchecked, so a bad one would read past
            // the array. The flag keeps the log to one line per build.
            if (tris[i] >= vertexCount || tris[i + 1] >= vertexCount || tris[i + 2] >= vertexCount) {
                skipped = true;
                continue;
            }
            indices.insert(indices.end(), {static_cast<int>(tris[i]), static_cast<int>(tris[i + 1]), static_cast<int>(tris[i + 2])});
        }
    }
    if (skipped) Log::Error("MeshCollider - '" + gameObject()->name() + "': triangles with indices outside the mesh were left out");
    if (indices.empty()) return nullptr;
    return std::make_unique<OwnedTriangleMeshShape>(std::move(vertices), std::move(indices));
}

// This is the volume of the scaled bounding box, not of the hull, so a round mesh of radius 1
// counts as about 8 instead of 4.19. The minimum keeps a flat mesh above zero.
float MeshCollider::Volume(const glm::vec3& scale) const {
    if (!m_mesh || m_mesh->vertices.empty()) return 0.0f;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : m_mesh->vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    const glm::vec3 size = glm::max(hi - lo, glm::vec3(kMinExtent));
    return size.x * size.y * size.z;
}

}  // namespace engine
