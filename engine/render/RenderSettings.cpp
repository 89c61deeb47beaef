/*
 * Restores the shared static settings to their startup values.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

// Repeats the header's initialisers, so change both together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skybox.reset();
    ambientLight = {0.2f, 0.2f, 0.22f, 1.0f};
}

}  // namespace engine
