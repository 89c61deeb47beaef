#pragma once
// The ground under a level: a flat square grid centred on its object, in the XZ plane, with the
// theme's material. The environment generator builds it at level start; the fever look recolours
// its material.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class PlaneGenerator : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    engine::MaterialPtr mat;
    std::int32_t m_size = 10;          // side length in world units
    std::int32_t m_subdivisions = 2;   // cells per side
    float m_height = -1;               // world height of the plane

    engine::MeshRenderer* meshRenderer() const { return m_meshRenderer.get(); }

    // Takes the mesh renderer and mesh filter of its own object (what an authoring reset does).
    void Reset();
    // (s + 1)^2 vertices, 2 s^2 triangles; the object moves to world height `height`. Fewer than one
    // subdivision builds nothing (one error line).
    void GenerateMesh(int size, int subdivisions, float height);
    void GenerateMesh() { GenerateMesh(m_size, m_subdivisions, m_height); }
};
