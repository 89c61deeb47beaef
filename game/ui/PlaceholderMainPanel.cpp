/*
 * Runs the loop between menu and run. Showing the panel puts the game in the InMenu state and
 * brings up the money bar; the start button or a level start closes it, and the end of a level
 * reopens it through a fade that loads the next level. Level loads and enabling both refresh the
 * level number.
 */
#include "game/ui/PlaceholderMainPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

void PlaceholderMainPanel::Awake() {
    AUIPanel::Awake();
    if (m_startBtn) subscriptions += m_startBtn->onClick.Subscribe([this] { OnClickStartBtn(); });
    subscriptions += GameManager::onLevelLoaded.Subscribe([this] { UpdateLevelText(); });
    subscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { OnLevelEnd(isWin); });
    // A run started by a first slide on the road, not by the button, also puts the menu away.
    subscriptions += GameManager::onLevelStart.Subscribe([this] {
        // The subscription outlives the panel being hidden, so a level start with the menu already
        // away must not close it again.
        if (gameObject()->activeInHierarchy()) Close(0, false);
    });
}

void PlaceholderMainPanel::OnEnable() {
    if (auto* manager = UIManager()) manager->SetCurrentPanelAsRoot();
    UpdateLevelText();
}

void PlaceholderMainPanel::UpdateLevelText() {
    const GameManager* gm = GameManager::Instance();
    // The index counts from 0, so index 4 reads "LEVEL 5"; without a game manager the text is
    // "LEVEL 1".
    if (m_levelText) m_levelText->SetText("LEVEL " + std::to_string((gm ? gm->currentLevelIndex() : 0) + 1));
}

engine::Routine PlaceholderMainPanel::ShowPanelCR(float delay, bool instant) {
    // Set before any delay, since OnClickStartBtn refuses to start a run in another state.
    if (GameManager* gm = GameManager::Instance()) gm->SetGameState(GameManager::GameState::InMenu);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->ShowTopCanvas<MoneyTopCanvas>();
    // The delay has been waited out above, so the base gets 0 and does not wait a second time.
    co_await AUIPanel::ShowPanelCR(0, instant);
}

engine::Routine PlaceholderMainPanel::HidePanelCR(float delay, bool instant) {
    // Clicks go off before the delay, so the button cannot be pressed while the panel waits to
    // leave.
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->HideTopCanvas<MoneyTopCanvas>();
    co_await AUIPanel::HidePanelCR(0, instant);
}

void PlaceholderMainPanel::OnClickStartBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState() != GameManager::GameState::InMenu) return;
    Close(0, false);
    gm->StartGame();
}

void PlaceholderMainPanel::OnLevelEnd(bool isWin) {
    // A lost run may be revived once the lose popup exists; until then both ends come home.
    (void)isWin;
    if (auto* manager = UIManager()) {
        manager->OpenPanelWithFade<PlaceholderMainPanel>(
            [] {
                if (GameManager* gm = GameManager::Instance()) gm->SetTargetLevelAndLoadLevel();
            },
            kReturnDelay, false, false);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
