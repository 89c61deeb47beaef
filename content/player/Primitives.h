#pragma once
// Meshes for models built from primitives, the helpers every such model needs (a flat lit or an
// unlit material, a mesh part placed under a parent) and the kit a family of models builds with. Every mesh is centred on its origin with its long
// axis along +Y, carries normals and uvs, and has clockwise front faces like the rest of the engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace engine

namespace Quillo::Content::Primitives {

std::shared_ptr<engine::Mesh> Box(const glm::vec3& size);
std::shared_ptr<engine::Mesh> Sphere(float radius, int segments = 16, int rings = 10);
std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments = 16);
// `height` is the full length, caps included; below twice the radius it is a sphere.
std::shared_ptr<engine::Mesh> Capsule(float radius, float height, int segments = 16, int capRings = 4);
// Base at -height/2, tip at +height/2.
std::shared_ptr<engine::Mesh> Cone(float radius, float height, int segments = 16);

// Meshes and materials every instance of a model shares: one per distinct shape, size and detail
// (segments around, and rings for spheres or capsule caps; 0 keeps the shape's default).
enum class Shape { Box, Sphere, Capsule, Cylinder, Cone };
std::shared_ptr<engine::Mesh> SharedMesh(Shape shape, float a, float b = 0.0f, float c = 0.0f, int segments = 0,
                                         int rings = 0);
// The same shape as a shared mesh with about two thirds of its segments, for models seen from
// afar; null for boxes, meshes not made by SharedMesh, and shapes already as coarse as that.
std::shared_ptr<engine::Mesh> CoarseTwin(const engine::Mesh& mesh);
// Whether `mesh` is a shape made by SharedMesh: every one is closed and convex, a solid that hides
// whatever lies inside it.
bool IsSolidPrimitive(const engine::Mesh& mesh);
engine::MaterialPtr SharedLitMaterial(const std::string& name, const glm::vec4& color);

// The stylised lit shader with a main colour and a darker shadow colour derived from it.
engine::MaterialPtr LitMaterial(std::string name, const glm::vec4& color);
// A material of `shader` (unlit, additive...) whose "_Color" is `color`.
engine::MaterialPtr UnlitMaterial(const char* shader, std::string name, const glm::vec4& color);
// A child object drawing `mesh` with `material`, at a local position, Euler rotation (degrees) and scale.
engine::GameObject* AddPart(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                            engine::MaterialPtr material, const glm::vec3& localPosition,
                            const glm::vec3& localEuler = glm::vec3(0.0f), const glm::vec3& localScale = glm::vec3(1.0f));

// Segments around, and rings for spheres and capsule caps, that a family of models gives a shape of
// sizes a, b (0 keeps the shape's default).
struct Detail {
    int segments = 0;
    int rings = 0;
};
using DetailRule = Detail (*)(Shape shape, float a, float b);

// What one family of models (the animals, the traps, the items) builds its parts with: shared
// meshes at the family's detail, one flat material per colour named after the family (or after the
// family and each part), and parts placed under a parent.
class ModelKit {
public:
    enum class Naming { Family, PerPart };
    explicit ModelKit(std::string materialName, DetailRule detail = nullptr, Naming naming = Naming::Family)
        : m_materialName(std::move(materialName)), m_detail(detail), m_naming(naming) {}

    std::shared_ptr<engine::Mesh> Box(float x, float y, float z) const;
    std::shared_ptr<engine::Mesh> Box(const glm::vec3& size) const { return Box(size.x, size.y, size.z); }
    std::shared_ptr<engine::Mesh> Sphere(float radius) const;
    std::shared_ptr<engine::Mesh> Capsule(float radius, float height) const;
    std::shared_ptr<engine::Mesh> Cylinder(float radius, float height) const;
    std::shared_ptr<engine::Mesh> Cone(float radius, float height) const;
    // The family's flat material of this colour (for the part named `part` when named per part).
    engine::MaterialPtr Flat(const glm::vec4& color, std::string_view part = {}) const;

    engine::GameObject* Part(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                             engine::MaterialPtr material, const glm::vec3& localPosition,
                             const glm::vec3& localEuler = glm::vec3(0.0f),
                             const glm::vec3& localScale = glm::vec3(1.0f)) const;
    // A part in the family's flat material of `color`.
    engine::GameObject* Part(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                             const glm::vec4& color, const glm::vec3& localPosition,
                             const glm::vec3& localEuler = glm::vec3(0.0f),
                             const glm::vec3& localScale = glm::vec3(1.0f)) const;

private:
    std::shared_ptr<engine::Mesh> Mesh(Shape shape, float a, float b, float c) const;

    std::string m_materialName;
    DetailRule m_detail;
    Naming m_naming;
};

// Where one part lies in a mesh merged from parts, the pivot it rides, and whether it is a solid
// primitive.
struct PartSpan {
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::size_t firstIndex = 0, indexCount = 0;
    int bone = 0;
    bool convex = false;
    glm::vec3 lo{0.0f}, hi{0.0f};  // the box its vertices fill

    // Sets the box from the span's vertices in `vertices`.
    void Enclose(const std::vector<glm::vec3>& vertices);
};
// The triangles of a merged mesh without those wholly inside a solid part riding the same pivot:
// no eye outside the model ever sees them (a ray to them crosses that part's surface, or the
// surface of whatever holds it in turn), yet the rasteriser would pay for each.
std::vector<std::uint32_t> WithoutHidden(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                                         const std::vector<PartSpan>& parts);

// Merges a finished model's plain parts (objects holding only a mesh, no children) into one mesh
// drawn once, so a model costs a draw or two instead of dozens. Each part follows its parent, which
// becomes a bone of the merged renderer: pivots that move (legs, heads, ragdoll bodies) still
// move their parts. Parts drawn with a material in `live` (a skin that colour changes reach)
// keep that material, the first of them on the root's renderer; parts in a flat LitMaterial look
// are baked into vertex colours. Parts with any other material are left as they are. Instances
// built alike share their merged meshes. Each merged renderer also gets a low-detail mesh from the
// parts' coarse twins, drawn when the model is far from the camera.
void MergeParts(engine::GameObject& root, const std::vector<engine::MaterialPtr>& live = {});

}  // namespace Quillo::Content::Primitives
