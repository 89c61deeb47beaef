#pragma once
// A low kerb swept along one edge of the road between two spline distances. It has no behaviour:
// the level keeps the player inside the road by lateral limits. The wall follows the road's width
// multipliers outwards (never inwards), so it stays on the edge where the road widens.
//
// Lateral positions here are measured along the banked side vector, positive to the LEFT of travel:
// a positive m_positionX is the left wall, a negative one the right wall.
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class BezierSpline;

namespace engine {
class MeshFilter;
class MeshRenderer;
class Template;
class Transform;
}  // namespace engine

namespace Quillo {

class BorderWall : public engine::Component {
public:
    // Authored fields.
    float precision = 1;  // spline distance between two cross-sections
    // Cross-sections within this distance of the straight line between the ones kept on either side
    // are left out; 0 keeps every one.
    float tolerance = 0;
    engine::Ref<engine::MeshRenderer> m_meshRenderer;

    // Fixed normals of the section's corners: outer/inner faces point sideways, the top edges up.
    static const std::array<glm::vec3, 4> predefinedNormals;

    // Instantiates the wall template under `parent` and configures it; null (with an error line)
    // when the template is missing or carries no BorderWall. Parameters follow the wall record's
    // fields: edge offset, start distance, length, thickness, height.
    static BorderWall* Instantiate(const engine::Template& borderWallTemplate, float positionX, float positionZ,
                                   float length, float width, float height, const BezierSpline& spline,
                                   engine::Transform* parent);

    void Awake() override;
    // A negative length is taken by its absolute value.
    void Configure(float positionX, float positionZ, float length, float width, float height,
                   const BezierSpline& spline);
    void GenerateMesh(const BezierSpline& spline);

    float splineStartDist() const { return m_positionZ; }
    float splineEndDist() const { return m_positionZ + m_length; }

private:
    engine::MeshFilter& Filter();

    float m_positionX = 0;
    float m_positionZ = 0;
    float m_length = 0;
    float m_height = 0;
    float m_width = 0;
    engine::Ref<engine::MeshFilter> m_meshFilter;
};

}  // namespace Quillo
