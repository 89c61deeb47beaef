/*
 * Tracks live renderers and finds the world box of what each draws. worldBounds asks the virtual
 * renderMesh for the mesh, which a MeshRenderer takes from its object's MeshFilter, and carries
 * its local box through the transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/InstanceList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"

namespace engine {

Renderer::Renderer() { InstanceList<Renderer>::Add(this); }
Renderer::~Renderer() { InstanceList<Renderer>::Remove(this); }

const std::vector<Renderer*>& Renderer::all() { return InstanceList<Renderer>::all(); }

Bounds Renderer::worldBounds() const {
    auto mesh = renderMesh();
    if (!mesh || !gameObject()) return {};
    const Bounds& local = mesh->bounds();
    const glm::mat4& m = transform()->localToWorldMatrix();
    // Box of the transformed box: centre moves, extents grow by the absolute matrix.
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // Absolute values keep the axes' shares from cancelling: a quarter turn about y makes extents
    // (2, 1, 0.5) into (0.5, 1, 2).
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    out.extents = a * local.extents;
    return out;
}

std::shared_ptr<const Mesh> MeshRenderer::renderMesh() const {
    if (!m_filter && gameObject()) m_filter = gameObject()->GetComponent<MeshFilter>();
    return m_filter ? m_filter->sharedMesh : nullptr;
}

}  // namespace engine
