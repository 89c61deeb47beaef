#pragma once
// Meshes for models built from primitives, and the two helpers every such model needs: a flat lit
// material and a mesh part placed under a parent. Every mesh is centred on its origin with its long
// axis along +Y, carries normals and uvs, and has clockwise front faces like the rest of the engine.
#include <memory>
#include <string>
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
engine::MaterialPtr SharedLitMaterial(const std::string& name, const glm::vec4& color);

// The stylised lit shader with a main colour and a darker shadow colour derived from it.
engine::MaterialPtr LitMaterial(std::string name, const glm::vec4& color);
// A child object drawing `mesh` with `material`, at a local position and Euler rotation (degrees).
engine::GameObject* AddPart(engine::Transform* parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                            engine::MaterialPtr material, const glm::vec3& localPosition,
                            const glm::vec3& localEuler = glm::vec3(0.0f));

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
