/*
 * Box arithmetic plus the upkeep of a mesh's index lists, normals, bounds and change counter.
 * Clear, SetSubMeshCount and SetTriangles end the released state and raise the version, which
 * tells the renderer to upload again. The vertex arrays are public, so code that writes them
 * directly has to raise the version itself, through MarkChanged for instance. ReleaseCpuData
 * empties the arrays but saves their sizes, so counts can still be asked for.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A default box is the single point at the origin, so the origin stays inside it: adding (4, 0, 0)
// gives centre 2 and extent 2 in x.
void Bounds::Encapsulate(const glm::vec3& p) {
    const glm::vec3 lo = glm::min(min(), p);
    const glm::vec3 hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes meet when their centres are no farther apart on each axis than both extents together.
// Touching counts: centres 3 apart with extents 1 and 2 pass as 3 <= 3.
bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 d = glm::abs(o.center - center);
    const glm::vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

// Clamping yields the nearest point of the box; a point inside clamps to itself, which gives 0.
float Bounds::Distance(const glm::vec3& p) const { return glm::length(glm::clamp(p, min(), max()) - p); }

void Mesh::Clear() {
    Unrelease();
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    uv2.clear();
    // One empty sub-mesh remains, so the default index 0 stays valid.
    m_subMeshes.assign(1, {});
    m_bounds = Bounds{};
    ++m_version;
}

void Mesh::SetSubMeshCount(int count) {
    Unrelease();
    m_subMeshes.resize(static_cast<std::size_t>(std::max(1, count)));
    ++m_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int subMesh) {
    if (subMesh < 0) return;
    Unrelease();
    // Sub-meshes skipped over are left empty: setting number 2 on a mesh with one creates an empty
    // number 1.
    if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    ++m_version;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::vector<std::uint32_t> kEmpty;
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return kEmpty;
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (int s = 0; s < subMeshCount(); ++s) n += indexCount(s) / 3;
    return n;
}

std::size_t Mesh::indexCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    const auto s = static_cast<std::size_t>(subMesh);
    return m_released ? m_releasedIndexCounts[s] : m_subMeshes[s].size();
}

void Mesh::ReleaseCpuData() {
    // A second pass would overwrite the saved counts with the zero sizes of the emptied arrays.
    if (m_released) return;
    m_releasedVertexCount = vertices.size();
    m_releasedIndexCounts.clear();
    for (auto& s : m_subMeshes) m_releasedIndexCounts.push_back(s.size());
    // Swapping with empty vectors gives the memory back; clear() would keep the capacity.
    std::vector<glm::vec3>().swap(vertices);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec2>().swap(uv);
    std::vector<glm::vec4>().swap(colors);
    std::vector<glm::vec2>().swap(uv2);
    std::vector<glm::vec2>().swap(boneShare);
    for (auto& s : m_subMeshes) std::vector<std::uint32_t>().swap(s);
    m_released = true;
}

// Only drops the saved counts, so sizes are read from the arrays again; the freed data does not
// come back.
void Mesh::Unrelease() {
    if (!m_released) return;
    m_released = false;
    m_releasedVertexCount = 0;
    m_releasedIndexCounts.clear();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (auto& tris : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const auto a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces (left-handed world): the face normal is (b - a) x (c - a).
            const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // does the weighting: areas 1 and 3 pull with 2 and 6.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex without triangles, or whose normals cancel out, points up instead of dividing
        // by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds.center = (lo + hi) * 0.5f;
    m_bounds.extents = (hi - lo) * 0.5f;
    ++m_version;
}

std::string Mesh::Validate() const {
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return "normal count differs from vertex count";
    if (!uv.empty() && uv.size() != n) return "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != n) return "colour count differs from vertex count";
    if (!uv2.empty() && uv2.size() != n) return "uv2 count differs from vertex count";
    for (std::size_t s = 0; s < m_subMeshes.size(); ++s) {
        if (m_subMeshes[s].size() % 3 != 0) return "sub-mesh " + std::to_string(s) + " is not a triangle list";
        for (auto i : m_subMeshes[s]) {
            if (i >= n) return "sub-mesh " + std::to_string(s) + " has an index past the vertex array";
        }
    }
    for (auto& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not finite";
    }
    return {};
}

}  // namespace engine
