/*
 * Marks the boot scene ready, then loads the main scene if the application manager is ready.
 */
#include "game/scenes/InitSceneManager.h"

#include "game/core/ApplicationManager.h"

namespace Quillo::Scene {

void InitSceneManager::Start() {
    SetSceneReady();
    if (ApplicationManager::ready()) Load(Scene::MainScene);
}

}  // namespace Quillo::Scene
