#pragma once
// Manager of the boot scene: once the application manager has started, moves on to the main scene.
#include "game/ui/ASceneManager.h"

namespace Quillo::Scene {

class InitSceneManager : public ASceneManager {
public:
    void Start() override;
};

}  // namespace Quillo::Scene
