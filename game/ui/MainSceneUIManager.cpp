#include "game/ui/MainSceneUIManager.h"

#include "engine/platform/Input.h"
#include "game/core/GameManager.h"
#include "game/core/MainSceneManager.h"
#include "game/ui/AUIPanel.h"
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
    if (!popups().contains(typeid(PausePopup))) return;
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

void MainSceneUIManager::ReturnHome() {
    // Home is the bottom of the history (the run's panel was opened over it); without a history it
    // is the root, or the panel that is current. The root alone will not do: a root panel that
    // makes itself root while it is first enabled is not current yet and leaves the root empty.
    ::Quillo::UI::AUIPanel* home = nullptr;
    if (previousPanels().Count() > 0) home = panels().contains(previousPanels()[0]) ? panels().at(previousPanels()[0]).get() : nullptr;
    if (!home) home = rootPanel() ? rootPanel() : currentPanel();
    if (!home) return;
    // The runner stops now: nothing may end the run while the screen fades.
    if (GameManager* gm = GameManager::Instance()) gm->SetGameState(GameManager::GameState::InMenu);
    OpenPanelWithFade(
        home->GetType(),
        [] {
            if (GameManager* gm = GameManager::Instance()) gm->SetTargetLevelAndLoadLevel();
        },
        0, false, true);
}

}  // namespace Quillo::Scene::MainScene::UI
