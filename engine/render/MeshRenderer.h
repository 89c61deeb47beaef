#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
public:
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
    bool castShadows = true;

private:
    MaterialPropertyBlock m_block;
};

class MeshRenderer : public Renderer {};

}  // namespace engine
