#include "game/core/ASceneManager.h"

#include "engine/scene/World.h"
#include "game/core/ApplicationManager.h"

namespace Quillo::Scene {

void ASceneManager::Awake() {
    if (ApplicationManager::isInitialized()) {
        ApplicationManager::SetCurrentSceneManager(this);
    } else {
        engine::World::Get().LoadScene(0);
    }
}

}  // namespace Quillo::Scene
