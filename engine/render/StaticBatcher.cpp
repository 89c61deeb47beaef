/*
 * Groups eligible static renderers by material, layer, grid cell and shared overrides, then bakes
 * each group into world-space meshes. Update hashes the renderers' state through Signature and
 * calls Rebuild only when that hash moves, so an unchanged scene costs one pass over the
 * renderers. Rebuild first collects sources into groups, then has Merge and AppendPlaced build a
 * group's full, coarse and outline meshes before passing the batch to the callback. Hue and
 * saturation stay out of the grouping key and are written to uv2 per vertex, yet they count in the
 * signature.
 */
#include "engine/render/StaticBatcher.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr const char* kHue = "_PerRenderHueShift";
constexpr const char* kSaturation = "_PerRenderSaturation";

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // 64-bit FNV-style step: cheap, and order-sensitive.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0x100000001b3ull;
}

std::uint64_t HashFloat(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Takes in the whole block, hue and saturation included, because both are baked into the vertices
// and a change must alter the signature.
std::uint64_t HashBlock(const PropertySet& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (auto& [k, v] : b.colors()) {
        h = Mix(h, std::hash<std::string>{}(k));
        for (int i = 0; i < 4; ++i) h = Mix(h, HashFloat(v[i]));
    }
    for (auto& [k, v] : b.floats()) h = Mix(Mix(h, std::hash<std::string>{}(k)), HashFloat(v));
    for (auto& [k, v] : b.textures()) h = Mix(Mix(h, std::hash<std::string>{}(k)), std::hash<std::string>{}(v));
    return h;
}

// The overrides that must match for two renderers to share a batch.
PropertySet SharedOverrides(const PropertySet& block) {
    PropertySet out;
    for (auto& [k, v] : block.colors()) out.SetColor(k, v);
    for (auto& [k, v] : block.floats()) {
        if (k != kHue && k != kSaturation) out.SetFloat(k, v);
    }
    for (auto& [k, v] : block.textures()) out.SetTexture(k, v);
    return out;
}

// Spells the overrides out as text so that grouping compares written values and not a hash; a
// float of 0.5 under key k gives k=0.500000;
std::string BlockKey(const PropertySet& b) {
    std::string key;
    for (auto& [k, v] : b.colors()) key += k + "=" + std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b) + "," + std::to_string(v.a) + ";";
    for (auto& [k, v] : b.floats()) key += k + "=" + std::to_string(v) + ";";
    for (auto& [k, v] : b.textures()) key += k + "=" + v + ";";
    return key;
}

}  // namespace

// A null material slot does not rule a renderer out; Rebuild passes over that sub-mesh.
bool StaticBatcher::Eligible(const Renderer& r) {
    if (!r.isStatic || !r.isActiveAndEnabled() || r.sharedMaterials.empty()) return false;
    auto mesh = r.renderMesh();
    if (!mesh || mesh->vertices.empty()) return false;
    for (auto& m : r.sharedMaterials) {
        // Transparent surfaces must stay separate to be sorted back to front.
        if (m && m->transparent()) return false;
    }
    return true;
}

// Ineligible renderers add nothing, so enabling or disabling one changes the result. The mixing is
// order-sensitive, so the same renderers in another order also lead to a rebuild. Materials go in
// by address: editing an opaque one in place needs no rebuild, as the batch holds the same object.
std::uint64_t StaticBatcher::Signature(const std::vector<Renderer*>& renderers) const {
    std::uint64_t h = 1469598103934665603ull;
    for (const Renderer* r : renderers) {
        if (!Eligible(*r)) continue;
        auto mesh = r->renderMesh();
        h = Mix(h, reinterpret_cast<std::uintptr_t>(r));
        h = Mix(h, r->transform()->version());
        h = Mix(h, reinterpret_cast<std::uintptr_t>(mesh.get()));
        h = Mix(h, mesh->version());
        h = Mix(h, reinterpret_cast<std::uintptr_t>(r->lowDetailMesh.get()));
        h = Mix(h, reinterpret_cast<std::uintptr_t>(r->outlineMesh.get()));
        h = Mix(h, static_cast<std::uint64_t>(r->gameObject()->layer()));
        for (auto& m : r->sharedMaterials) h = Mix(h, reinterpret_cast<std::uintptr_t>(m.get()));
        h = Mix(h, HashBlock(r->propertyBlock()));
    }
    return h;
}

void StaticBatcher::Update(const std::vector<Renderer*>& renderers, const BatchBuilt& built) {
    const std::uint64_t sig = Signature(renderers);
    // m_built covers the first call and the one after Clear, when m_signature holds no real hash.
    if (m_built && sig == m_signature) return;
    m_signature = sig;
    m_built = true;
    Rebuild(renderers, built);
}

void StaticBatcher::Clear() {
    m_batches.clear();
    m_batched.clear();
    m_built = false;
    m_signature = 0;
}

namespace {

// One source renderer's sub-mesh in a batch, with its placement.
struct Source {
    // Borrowed pointers: the renderers have to keep these meshes alive until Rebuild has merged
    // them.
    const Mesh* full;
    const Mesh* low;      // its coarse stand-in, where it has one with this sub-mesh
    const Mesh* outline;  // its outline stand-in, likewise
    int subMesh;
    glm::mat4 placement;
    float hue, sat;
};

// Appends `src` (sub-mesh `s`) moved by `m` to `dst`, its hue and saturation in uv2. Texture
// coordinates and colours only where the batch has them: arrays no source has stay empty, and the
// renderer's defaults stand in for them.
void AppendPlaced(Mesh& dst, std::vector<std::uint32_t>& idx, const Mesh& src, int s, const glm::mat4& m, float hue, float sat,
                  bool withUv, bool withColor) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a
    // normal's x is halved, not doubled, before it is normalized.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A negative determinant, such as scale (-1, 1, 1), turns triangles inside out once the
    // placement is baked in, so their last two indices are swapped below: 0, 1, 2 becomes 0, 2, 1.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    // Source indices count from zero, so they are shifted past the vertices already in dst: with
    // 100 there, index 3 becomes 103.
    const auto base = static_cast<std::uint32_t>(dst.vertices.size());
    const std::size_t n = src.vertices.size();
    // Only the vertices this sub-mesh uses would be tighter; whole meshes keep it simple.
    for (std::size_t i = 0; i < n; ++i) {
        dst.vertices.push_back(glm::vec3(m * glm::vec4(src.vertices[i], 1.0f)));
        dst.normals.push_back(i < src.normals.size() ? glm::normalize(nm * src.normals[i]) : glm::vec3(0, 1, 0));
        if (withUv) dst.uv.push_back(i < src.uv.size() ? src.uv[i] : glm::vec2(0.0f));
        if (withColor) dst.colors.push_back(i < src.colors.size() ? src.colors[i] : glm::vec4(1.0f));
        dst.uv2.push_back(glm::vec2(hue, sat));
    }
    const auto& tris = src.GetTriangles(s);
    // Leftover indices that make no whole triangle are dropped, in step with the count in Merge: 7
    // indices give 6.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (mirrored) {
            idx.insert(idx.end(), {base + tris[i], base + tris[i + 2], base + tris[i + 1]});
        } else {
            idx.insert(idx.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
        }
    }
}

enum class Detail { Full, Low, Outline };

// The mesh a source gives at `detail`: the nearest finer one where it has no stand-in for it.
const Mesh& At(const Source& src, Detail detail) {
    if (detail == Detail::Outline && src.outline) return *src.outline;
    if (detail != Detail::Full && src.low) return *src.low;
    return *src.full;
}

// The merged mesh of `sources` at `detail`, its arrays sized exactly: a level's batches are the
// largest meshes the game makes.
std::shared_ptr<Mesh> Merge(const std::vector<Source>& sources, Detail detail, const char* name) {
    // A first pass over the sources fixes the sizes and which optional arrays exist, so the second
    // never reallocates.
    std::size_t vertexCount = 0, indexCount = 0;
    bool anyUv = false, anyColor = false;
    for (const Source& src : sources) {
        const Mesh& m = At(src, detail);
        vertexCount += m.vertices.size();
        indexCount += m.GetTriangles(src.subMesh).size() / 3 * 3;
        anyUv = anyUv || !m.uv.empty();
        anyColor = anyColor || !m.colors.empty();
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->vertices.reserve(vertexCount);
    mesh->normals.reserve(vertexCount);
    if (anyUv) mesh->uv.reserve(vertexCount);
    if (anyColor) mesh->colors.reserve(vertexCount);
    mesh->uv2.reserve(vertexCount);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCount);
    for (const Source& src : sources) {
        AppendPlaced(*mesh, indices, At(src, detail), src.subMesh, src.placement, src.hue, src.sat, anyUv,
                     anyColor);
    }
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void StaticBatcher::Rebuild(const std::vector<Renderer*>& renderers, const BatchBuilt& built) {
    ++m_rebuilds;
    m_batches.clear();
    m_batched.clear();
    using Key = std::tuple<const Material*, int, int, int, std::string>;
    // Gathered first and merged one batch at a time, so only one merged mesh is in the making.
    struct Group {
        Batch batch;
        std::vector<Source> sources;
        std::size_t vertexCount = 0;
        bool anyLowDetail = false;
        bool anyOutline = false;
    };
    std::vector<Group> groups;
    // Holds indexes, not pointers, because groups may move its elements when it grows. A full
    // group's entry is replaced, which closes that group to later renderers.
    std::map<Key, std::size_t> open;  // key -> group still taking vertices
    for (Renderer* r : renderers) {
        if (!Eligible(*r)) continue;
        auto mesh = r->renderMesh();
        const Mesh* low = r->lowDetailMesh.get();
        const Mesh* outline = r->outlineMesh.get();
        const glm::mat4& m = r->transform()->localToWorldMatrix();
        const PropertySet& block = r->propertyBlock();
        const float hue = block.FindFloat(kHue).value_or(0.0f);
        const float sat = block.FindFloat(kSaturation).value_or(0.0f);
        const PropertySet shared = SharedOverrides(block);
        const std::string blockKey = BlockKey(shared);
        const Bounds wb = r->worldBounds();
        int cx = 0, cz = 0;
        if (cellSize > 0) {
            // floor, not a plain cast, which rounds toward zero: with cells of 32, x = -5 goes to
            // cell -1 and x = 5 to cell 0, where a cast would put both in 0.
            cx = static_cast<int>(std::floor(wb.center.x / cellSize));
            cz = static_cast<int>(std::floor(wb.center.z / cellSize));
        }
        const std::size_t n = mesh->vertices.size();
        bool merged = false;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->GetTriangles(s).empty() || static_cast<std::size_t>(s) >= r->sharedMaterials.size()) continue;
            const MaterialPtr& mat = r->sharedMaterials[static_cast<std::size_t>(s)];
            if (!mat) continue;
            const Key key{mat.get(), r->gameObject()->layer(), cx, cz, blockKey};
            auto it = open.find(key);
            // With the default limit of 1048576, a group at 1000000 vertices cannot take a mesh of
            // 60000, so a new group opens under the same key. A mesh above the limit by itself
            // still gets a group.
            if (it == open.end() || groups[it->second].vertexCount + n > maxVerticesPerBatch) {
                Group g;
                g.batch.material = mat;
                g.batch.block = shared;
                g.batch.layer = r->gameObject()->layer();
                groups.push_back(std::move(g));
                it = open.insert_or_assign(key, groups.size() - 1).first;
            }
            // Taken after push_back, which could have moved the elements and left an earlier
            // reference dangling.
            Group& g = groups[it->second];
            // A stand-in only serves where it has the sub-mesh.
            const Mesh* coarse = low && s < low->subMeshCount() ? low : nullptr;
            const Mesh* shape = outline && s < outline->subMeshCount() ? outline : nullptr;
            g.sources.push_back({mesh.get(), coarse, shape, s, m, hue, sat});
            // The whole mesh counts for each sub-mesh, as AppendPlaced copies all its vertices:
            // 500 vertices with 3 sub-meshes of one material add 1500.
            g.vertexCount += n;
            g.anyLowDetail = g.anyLowDetail || coarse;
            g.anyOutline = g.anyOutline || shape;
            ++g.batch.sourceCount;
            merged = true;
        }
        if (merged) m_batched.insert(r);
    }
    // Reserved up front so no Batch moves while the callback is being handed references to them.
    m_batches.reserve(groups.size());
    for (Group& g : groups) {
        Batch& b = m_batches.emplace_back(std::move(g.batch));
        b.mesh = Merge(g.sources, Detail::Full, "StaticBatch");
        b.bounds = b.mesh->bounds();
        if (g.anyLowDetail) b.lowDetailMesh = Merge(g.sources, Detail::Low, "StaticBatchLowDetail");
        if (g.anyOutline) b.outlineMesh = Merge(g.sources, Detail::Outline, "StaticBatchOutline");
        if (built) built(b);
    }
}

}  // namespace engine
