#pragma once
// Authoring aid: sweeps a circular tube of fixed radius along a spline, to show or decorate a spline
// in the tools. Not used by the game at run time.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class BezierSpline;

namespace engine {
class MeshFilter;
}

class TubeMesh : public engine::Component {
public:
    float precision = 1;              // spline distance between rings
    std::int32_t m_definition = 8;    // vertices per ring
    float m_radius = 1;
    engine::Ref<BezierSpline> m_spline;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    bool m_inverted = false;          // reverses the winding

    // Takes the spline and the mesh filter of its own object.
    void Reset();
    // Rebuilds the tube into a new mesh. A definition of 2 or less leaves the tube open (no seam).
    void GenerateMesh();
};
