#pragma once
// Runs every camera brain once per frame after LateUpdate, before rendering.
#include "engine/core/System.h"

namespace engine {

class CameraSystem : public EngineSystem {
public:
    int order() const override { return 100; }
    void AfterLateUpdate() override;
};

}  // namespace engine
