#pragma once
// Authoring marker: two points, no behaviour.
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class Line : public engine::Component {
public:
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
};
