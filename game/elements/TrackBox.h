#pragma once
// What platforms and slopes share: a box that follows the track from a start distance for a
// length, placed on the spline when configured, building its own mesh in its object's space, and
// answering the level's questions about the lateral range, floor and ceiling it imposes.
//
// Lateral positions of the element are positive to the RIGHT of travel (the spline's side vector
// points left, so they enter the geometry negated).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/elements/AGameplayElement.h"
#include "game/track/BezierSpline.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Quillo {

class TrackBox : public AGameplayElement {
public:
    // No constraint in a limits answer.
    static constexpr float kNoFloor = -5.0f;
    static constexpr float kNoCeiling = 1000.0f;

    // Authored fields.
    float precision = 1;  // spline distance between two cross-sections of the mesh
    engine::Ref<engine::MeshRenderer> m_meshRenderer;

    // Places the object on the spline at positionZ (identity rotation), stores the element's values
    // (a negative length is taken by its absolute value) and builds the mesh. Parameters follow the
    // element record's fields.
    // From the generator: the base placement, then the box's own set-up from the record.
    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    virtual void Configure(float positionX, float positionY, float positionZ, float length, float width,
                           float height, const BezierSpline& spline);
    virtual void GenerateMesh(const BezierSpline& spline) = 0;

    float splineStartDist() const { return m_positionZ; }
    float splineEndDist() const { return m_positionZ + m_length; }
    // Lateral extent of a raised box, which may lie beside the road; (0, 0) for one on the road.
    glm::vec2 GetBorders(float playerDist) const;

protected:
    // Limits for a box whose top is at `top` here (xMin, xMax, floor, ceiling).
    glm::vec4 LimitsWithTop(float top, float xMin, float xMax, float posX, float posY, float playerHeight) const;
    // The four section corners at one distance (right bottom, right top, left top, left bottom), in
    // the object's space, the top ones `boxHeight` above the underside. A box standing on the road
    // is cut at the road's edges.
    void SectionCorners(const BezierSpline& spline, const BezierSpline::Section& section, float boxHeight,
                        glm::vec3 (&corners)[4]) const;
    // False (with an error line) when no mesh can be built.
    bool CanBuild(const BezierSpline& spline, const char* who) const;
    engine::MeshFilter& Filter();
    // A fresh mesh named after the object, with normals and bounds, becomes the object's mesh.
    void InstallMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles, std::vector<glm::vec2> uvs);

    float m_positionX = 0;  // centre's offset from the centre line, positive to the right
    float m_positionY = 0;  // underside's height above the road surface
    float m_positionZ = 0;  // spline distance of the start
    float m_length = 0;
    float m_height = 0;
    float m_width = 0;

private:
    engine::Ref<engine::MeshFilter> m_meshFilter;
};

}  // namespace Quillo
