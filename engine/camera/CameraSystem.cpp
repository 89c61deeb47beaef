#include "engine/camera/CameraSystem.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"

namespace engine {

void CameraSystem::AfterLateUpdate() {
    // Copy: an activation handler may create or destroy brains.
    const std::vector<CameraBrain*> brains = CameraBrain::all();
    for (CameraBrain* b : brains) {
        if (b->isActiveAndEnabled()) b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace engine
