/*
 * Splits scene start on whether the application manager is initialized: register first, then link
 * the UI, or load scene 0 and link nothing.
 */
#include "game/core/ASceneManager.h"

#include "engine/scene/World.h"
#include "game/core/ApplicationManager.h"
#include "game/ui/AUIManager.h"

namespace Quillo::Scene {

void ASceneManager::Awake() {
    if (ApplicationManager::isInitialized()) {
        ApplicationManager::SetCurrentSceneManager(this);
        if (m_UIManager) m_UIManager->SetSceneManager(this);
    } else {
        engine::World::Get().LoadScene(0);
    }
}

}  // namespace Quillo::Scene
