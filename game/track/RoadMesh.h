#pragma once
// One piece of visible road, swept along the track spline from m_startDist for m_drawDist: a box
// (flat top, vertical sides, flat bottom) whose upper outer edges may be rounded. The width follows
// the spline's width multipliers and the surface its bank. Sub-mesh 0 is the top, sub-mesh 1 the
// sides, bottom and end faces.
//
// Cross-section coordinates (x, y): x along the banked side vector, which points to the left of
// travel (positive x is the road's left); y along the banked up vector, 0 at the surface.
//
// A spline change with "rebuild now" rebuilds at once; otherwise the piece only marks itself dirty
// and RoadMeshRebuildSystem rebuilds it once, after every LateUpdate of the frame, so a level that
// appends many curves builds each piece once.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class BezierSpline;

namespace engine {
class MeshFilter;
}

class RoadMesh : public engine::Component {
public:
    enum class SideUVsType : std::int32_t { FullSide = 0, FullFront = 1 };
    enum class TopUVsType : std::int32_t { ScaleWithRoad = 0, ScaleWithRoadAndBorders = 1, Constant = 2 };

    // Authored fields (the road template sets them).
    float m_precision = 1;            // spline distance between two rings
    // Rings that lie within this distance of the straight line between the rings kept on either
    // side (straight, evenly wide stretches) are left out; 0 keeps every ring.
    float m_tolerance = 0;
    std::int32_t m_subdivisions = 0;  // segments per rounded edge; 0 = square edges
    float m_subdivDiameter = 0;       // diameter of the rounded edges; 0 = square edges
    float m_width = 2;                // nominal width of the flat top
    float m_height = 1;               // depth of the box below the surface
    SideUVsType m_sideUvsType = SideUVsType::FullSide;
    TopUVsType m_topUvsType = TopUVsType::ScaleWithRoad;
    float m_constantUvSize = 5;  // world width of one texture repeat across the road (Constant)
    engine::Ref<BezierSpline> m_spline;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    float m_startDist = 0;
    // Long enough to reach the end of any track unless a piece is ended with Finish.
    float m_drawDist = 100000;
    bool m_inverted = false;  // reverses the winding of the swept faces (not of the end faces)

    bool isDirty = false;

    void Awake() override;
    void OnDestroy() override;

    // Takes the spline and listens to its changes (dropping any earlier subscription).
    void Init(BezierSpline* spline, float width, float startDist);
    void Finish(float drawDist) { m_drawDist = drawDist; }
    // The spline's change handler: true rebuilds now, false defers to after the frame's updates.
    void GenerateMesh(bool regenerate);
    void GenerateMesh();
    void SetDirty() { isDirty = true; }

    // Appends the two triangles joining edge (vertA, vertB) of one ring to the same edge of the next.
    void AddQuad(std::vector<std::uint32_t>& triangles, int startOffset, int nextOffset, int vertA, int vertB) const;
    // Texture v for a cross-section height: 1 at the surface, 0 at the bottom.
    float GetYValue(float y) const;
    static glm::vec2 DegreeToVector2(float degree);
    static glm::vec2 RadianToVector2(float radian);

    // Fills the 8-point cross-section; returns the number of rounded-edge points (2n or 0).
    int PrepareShapes();
    void CreateExtraShapes(int extraCount);
    const std::array<glm::vec2, 8>& shape() const { return m_shape; }
    const std::vector<glm::vec2>& extraShape() const { return m_extraShape; }

private:
    // Moves the rings kept under m_tolerance to the front of `vertices` and `uvs` (rings of
    // `ringSize` points at the distances `ringDist`); returns how many are kept.
    int DropStraightRings(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uvs, const std::vector<float>& ringDist,
                          int ringSize) const;
    // A negative subdivision count is treated as square edges rather than a negative array size.
    bool Rounded() const { return m_subdivisions > 0 && m_subdivDiameter != 0; }

    std::array<glm::vec2, 8> m_shape{};
    std::vector<glm::vec2> m_extraShape;
    std::array<float, 2> m_UVXs{0.0f, 1.0f};
    float m_cornerUVStep = 0;
    engine::Subscription m_splineSubscription;
};
