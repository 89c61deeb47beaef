#pragma once
// How much of a view a flat ground surely fills: the sky, drawn last, need not be drawn there.
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Whether `mesh` is one flat, filled rectangle: every vertex at one height and its triangles'
// area that of its box (a disc or a grid with holes fills less).
bool FillsItsBox(const Mesh& mesh);

// The band along the bottom of the view that the rectangle `box` (flat in y, in the space `model`
// places) covers in every pixel, in front of the near plane and within the far one, as a fraction
// of the view's height: 0 when it does not reach across the bottom edge.
float CoveredViewBottom(const glm::mat4& viewProjection, const glm::mat4& model, const Bounds& box);

}  // namespace engine
