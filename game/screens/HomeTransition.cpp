/*
 * Opens the main panel through the manager's fade and hands it a callback that loads the target
 * level; without a manager the call does nothing.
 */
#include "game/screens/HomeTransition.h"

#include "game/core/GameManager.h"
#include "game/ui/AUIManager.h"
#include "game/screens/MainPanel.h"

namespace Quillo::Scene::MainScene::UI {

void ReturnToMainPanel(::Quillo::UI::AUIManager* manager, float showDelay) {
    if (!manager) return;
    manager->OpenPanelWithFade<MainPanel>(
        [] {
            if (GameManager* gm = GameManager::Instance()) gm->SetTargetLevelAndLoadLevel();
        },
        showDelay, false, true);
}

}  // namespace Quillo::Scene::MainScene::UI
