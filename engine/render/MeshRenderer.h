#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {


class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;
    // Every renderer alive (enabled or not), in creation order.
    static const std::vector<Renderer*>& all();
    // The mesh drawn, or null (a mesh renderer draws its MeshFilter's mesh).
    virtual std::shared_ptr<const Mesh> renderMesh() const { return nullptr; }
    // World-space box of the drawn mesh (empty when there is none).
    Bounds worldBounds() const;

    std::vector<MaterialPtr> sharedMaterials;
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void SetSharedMaterial(MaterialPtr m) {
        if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
        else sharedMaterials.front() = std::move(m);
    }
    // Per-renderer overrides of material properties.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_block; }
    const MaterialPropertyBlock& propertyBlock() const { return m_block; }
    // Scenery that never moves may be merged into batches by the renderer.
    bool isStatic = false;
    // A coarser stand-in for the mesh (same place, paint and material) that batches of static
    // scenery draw where they lie far from the camera; null keeps the full mesh at every distance.
    std::shared_ptr<const Mesh> lowDetailMesh;
    // A cheaper stand-in still, drawn where the whole renderer lies beyond the fog's end: there every
    // pixel it covers is the fog's colour, so only its outline shows. Same sub-meshes and place; null
    // lets the low-detail mesh serve there too.
    std::shared_ptr<const Mesh> outlineMesh;
    // Whether `coarser` is worth holding as a stand-in for `finer`: a fifth fewer triangles at least
    // (a stand-in costs a mesh on the GPU, and a batch cell a whole merged copy).
    static bool WorthAStandIn(const Mesh& finer, const Mesh& coarser) { return coarser.triangleCount() * 5 < finer.triangleCount() * 4; }
    bool castShadows = true;

    // A model merged from rigid parts draws once: each bone is an object of the model (a moving
    // pivot) whose motion the vertices with that bone index follow, and the box those vertices fill
    // in the bone's own space. Bones that are gone hide their vertices.
    struct Bone {
        Ref<GameObject> object;
        Bounds bounds;
    };
    std::vector<Bone> bones;
    static constexpr int kMaxBones = 16;

private:
    MaterialPropertyBlock m_block;
};

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> renderMesh() const override;

private:
    mutable Ref<MeshFilter> m_filter;  // looked up on first use
};

}  // namespace engine
