/*
 * Both ways home open the root panel through the manager's fade and load a level from its
 * callback; leaving a run first puts the game state in InMenu.
 */
#include "game/ui/HomeTransition.h"

#include "game/core/GameManager.h"
#include "game/ui/AUIManager.h"
#include "game/ui/AUIPanel.h"

namespace Quillo::Scene::MainScene::UI {

void ReturnToMainPanel(::Quillo::UI::AUIManager* manager, float showDelay) {
    ::Quillo::UI::AUIPanel* home = manager ? manager->rootPanel() : nullptr;
    if (!home) return;
    manager->OpenPanelWithFade(
        home->GetType(),
        [] {
            if (GameManager* gm = GameManager::Instance()) gm->SetTargetLevelAndLoadLevel();
        },
        showDelay, false, true);
}

void LeaveRunForHome(::Quillo::UI::AUIManager* manager) {
    // Checked before the state changes, so without a root panel the run simply goes on.
    if (!manager || !manager->rootPanel()) return;
    if (GameManager* gm = GameManager::Instance()) gm->SetGameState(GameManager::GameState::InMenu);
    ReturnToMainPanel(manager);
}

}  // namespace Quillo::Scene::MainScene::UI
