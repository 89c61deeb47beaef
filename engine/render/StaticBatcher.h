#pragma once
// Merges the meshes of static renderers (scenery that never moves) into a few world-space meshes,
// one per material, per-renderer overrides other than hue and saturation, layer and grid cell, so
// a level's scenery costs a handful of draw calls. Hue shift and saturation of each source
// renderer travel in the merged mesh's uv2, so colour variations do not split batches. Cells keep
// batches small enough to be culled, and let a cell far from the camera draw the coarse stand-ins of
// its renderers instead (see Renderer::lowDetailMesh), and a cell wholly in the fog their outlines. The merge is redone whenever a static renderer changes (moves,
// is enabled or disabled, changes mesh, material or overrides).
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;

class StaticBatcher {
public:
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        // The same renderers from their coarse stand-ins (full meshes where they have none); null
        // when none of them has one.
        std::shared_ptr<Mesh> lowDetailMesh;
        // The same from their outline stand-ins (the coarse or full meshes where they have none),
        // for a batch wholly beyond the fog's end; null when none of them has one.
        std::shared_ptr<Mesh> outlineMesh;
        MaterialPtr material;
        PropertySet block;  // the shared overrides of the merged renderers
        Bounds bounds;
        int layer = 0;
        int sourceCount = 0;
    };

    // Side of the square cells (world units on X and Z) batches are split by; 0 disables splitting.
    float cellSize = 32.0f;
    // A batch never grows past this many vertices.
    std::size_t maxVerticesPerBatch = 1u << 20;

    // Called with each batch as soon as it is complete, before the next one is built: the render
    // system hands it to the GPU there, so only one batch at a time is held twice.
    using BatchBuilt = std::function<void(Batch&)>;

    // Brings the batches up to date with the given renderers (non-static ones are ignored).
    void Update(const std::vector<Renderer*>& renderers, const BatchBuilt& built = {});
    bool IsBatched(const Renderer* r) const { return m_batched.count(r) != 0; }
    const std::vector<Batch>& batches() const { return m_batches; }
    int batchedRendererCount() const { return static_cast<int>(m_batched.size()); }
    int rebuildCount() const { return m_rebuilds; }
    void Clear();

    // Whether a renderer can be merged (static, active, opaque materials, a mesh).
    static bool Eligible(const Renderer& r);

private:
    std::uint64_t Signature(const std::vector<Renderer*>& renderers) const;
    void Rebuild(const std::vector<Renderer*>& renderers, const BatchBuilt& built);

    std::vector<Batch> m_batches;
    std::unordered_set<const Renderer*> m_batched;
    std::uint64_t m_signature = 0;
    bool m_built = false;
    int m_rebuilds = 0;
};

}  // namespace engine
