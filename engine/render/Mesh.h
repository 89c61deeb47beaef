#pragma once
// A triangle mesh built on the CPU: vertex, normal, texture-coordinate and colour arrays and one
// index list per sub-mesh. The renderer uploads it when its version changes.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& p);
    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Bounds& o) const;
    // From `p` to the nearest point of the box (0 inside).
    float Distance(const glm::vec3& p) const;
};

class Mesh {
public:
    std::string name;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    // Second texture-coordinate set. Static batches keep each source renderer's hue shift and
    // saturation here (x, y) so scenery with different colour variations still merges.
    std::vector<glm::vec2> uv2;
    // Models merged from parts: per vertex, the renderer's bone it follows (x) and how much of the
    // material's colours it takes (y: 1 all, as in any other mesh; 0 none, its vertex colour alone).
    std::vector<glm::vec2> boneShare;

    // Marks the mesh as changing often (the renderer keeps a dynamic buffer for it).
    bool dynamic = false;

    void Clear();
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Replaces the triangle list of one sub-mesh (three indices per triangle).
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    std::size_t triangleCount() const;  // over all sub-meshes
    // Indices of one sub-mesh and vertices, also after the arrays were released.
    std::size_t indexCount(int subMesh = 0) const;
    std::size_t vertexCount() const { return m_released ? m_releasedVertexCount : vertices.size(); }

    // Frees the vertex and index arrays (their memory too), keeping bounds, counts and version, so
    // the copy on the GPU stays current. Any later change through the methods above starts afresh.
    void ReleaseCpuData();
    bool cpuDataReleased() const { return m_released; }

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    // Bumped by every change made through the methods above and by MarkChanged.
    std::uint64_t version() const { return m_version; }
    void MarkChanged() {
        Unrelease();
        ++m_version;
    }

    // Index and size checks: every index inside the vertex array, attribute arrays empty or sized
    // like the vertex array. Returns an empty string when the mesh is sound.
    std::string Validate() const;

private:
    void Unrelease();

    std::vector<std::vector<std::uint32_t>> m_subMeshes{1};
    Bounds m_bounds;
    std::uint64_t m_version = 0;
    bool m_released = false;
    std::size_t m_releasedVertexCount = 0;
    std::vector<std::size_t> m_releasedIndexCounts;
};

}  // namespace engine
