#pragma once
// Merges primitive meshes, each placed, scaled and flat-coloured, into one mesh with vertex colours,
// so a whole decoration is one renderer with one material: cheap to instantiate by the hundred and
// merged into a few static batches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/player/Primitives.h"

namespace engine {
class Mesh;
}

namespace Quillo::Content {

class ModelMesh {
public:
    enum class Detail {
        Full,
        // A far stand-in: the model's helpers may drop small parts and use fewer segments.
        Coarse,
        // Coarser still, for where the model lies wholly in the fog and only its outline shows:
        // parts that do not reach out of the others (window bands, flush panels) go too.
        Outline,
    };
    explicit ModelMesh(Detail detail = Detail::Full);
    ~ModelMesh();
    ModelMesh(const ModelMesh&) = delete;
    ModelMesh& operator=(const ModelMesh&) = delete;

    // Appends `part` moved by `transform`, painted `color`. Mirroring transforms keep their faces
    // turned outwards.
    ModelMesh& Add(const engine::Mesh& part, const glm::mat4& transform, const glm::vec4& color);
    // The same from a position, Euler angles in degrees and a scale.
    ModelMesh& Add(const engine::Mesh& part, const glm::vec4& color, const glm::vec3& position,
                   const glm::vec3& euler = glm::vec3(0.0f), const glm::vec3& scale = glm::vec3(1.0f));
    // The merged mesh (bounds computed), without the triangles wholly inside a solid part; the
    // builder is empty afterwards.
    std::shared_ptr<engine::Mesh> Build(std::string name);

    bool coarse() const { return m_detail != Detail::Full; }
    bool outline() const { return m_detail == Detail::Outline; }

    static glm::mat4 Placement(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale);

private:
    std::shared_ptr<engine::Mesh> m_mesh;
    std::vector<std::uint32_t> m_triangles;
    std::vector<Primitives::PartSpan> m_parts;
    Detail m_detail = Detail::Full;
};

}  // namespace Quillo::Content
