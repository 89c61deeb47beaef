#pragma once
// Scene-wide rendering settings: linear fog, the sky material and the ambient light.
#include <glm/vec4.hpp>

#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    // Drawn behind everything by cameras that clear to the skybox (shader Quillo/Skybox).
    static inline MaterialPtr skybox;
    // Lifts the shadow side of lit surfaces.
    static inline glm::vec4 ambientLight{0.2f, 0.2f, 0.22f, 1.0f};

    static void Reset();
};

}  // namespace engine
