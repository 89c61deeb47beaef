#pragma once
// The scene's directional light: it shines along its transform's forward axis. The renderer uses
// the first enabled one.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Light();
    ~Light() override;

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    // Direction the light travels, in world space.
    glm::vec3 direction() const;
    // The first enabled light, or null.
    static Light* main();
    static const std::vector<Light*>& all();
};

}  // namespace engine
