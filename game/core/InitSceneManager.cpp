/*
 * Calls SetSceneReady, then requests the main scene if the application already reports ready.
 */
#include "game/core/InitSceneManager.h"

#include "game/core/ApplicationManager.h"

namespace Quillo::Scene {

void InitSceneManager::Start() {
    SetSceneReady();
    if (ApplicationManager::ready()) ApplicationManager::LoadScene(Scene::MainScene);
}

}  // namespace Quillo::Scene
