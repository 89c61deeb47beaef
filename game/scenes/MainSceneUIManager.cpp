/*
 * Adds pausing and the leave-game question to the shared UI manager. Each frame the base update
 * runs first, then the pause keys are read, so TogglePause sees the popup state that the base
 * update left.
 */
#include "game/scenes/MainSceneUIManager.h"

#include "engine/platform/Input.h"
#include "game/core/GameManager.h"
#include "game/scenes/MainSceneManager.h"
#include "game/meta/LeaveGamePopup.h"
#include "game/ui/PausePopup.h"

namespace Quillo::Scene::MainScene::UI {

::Quillo::Scene::MainScene::MainSceneManager* MainSceneUIManager::mainSceneManager() const {
    return dynamic_cast<::Quillo::Scene::MainScene::MainSceneManager*>(sceneManager());
}

void MainSceneUIManager::Update() {
    AUIManager::Update();
    if (engine::Input::GetKeyDown(engine::KeyCode::P) || engine::Input::GetKeyDown(engine::KeyCode::JoystickButtonStart)) {
        TogglePause();
    }
}

void MainSceneUIManager::TogglePause() {
    using ::Quillo::UI::PausePopup;
    // A scene without a pause popup ignores the keys.
    if (!popups().contains(typeid(PausePopup))) return;
    // Closing is tested before the run state, so an open pause popup can be dismissed whatever
    // state the game is in.
    if (dynamic_cast<PausePopup*>(activePopup())) {
        CloseActivePopup();
        return;
    }
    const GameManager* gm = GameManager::Instance();
    const bool inRun = gm && (gm->gameState() == GameManager::GameState::InGame ||
                              gm->gameState() == GameManager::GameState::InFinisher);
    // Only a run being played pauses, and never under another popup (that one has the screen).
    if (inRun && !activePopup()) OpenPopup<PausePopup>();
}

void MainSceneUIManager::OnLeaveRootPanel() { OpenPopup<LeaveGamePopup>(0, false); }

}  // namespace Quillo::Scene::MainScene::UI
