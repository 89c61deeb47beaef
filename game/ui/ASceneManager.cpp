/*
 * Awake makes this manager current only when the application is initialised; otherwise it leaves
 * s_current untouched and requests scene 0.
 */
#include "game/ui/ASceneManager.h"

#include "engine/scene/World.h"
#include "game/core/ApplicationManager.h"
#include "game/ui/AUIManager.h"

namespace Quillo::Scene {

void ASceneManager::Load(Scene scene) { ApplicationManager::LoadScene(SceneName(scene)); }

void ASceneManager::Awake() {
    if (ApplicationManager::isInitialized()) {
        s_current = this;
        if (m_UIManager) m_UIManager->SetSceneManager(this);
    } else {
        engine::World::Get().LoadScene(0);
    }
}

}  // namespace Quillo::Scene
