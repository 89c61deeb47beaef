/*
 * Starts the main scene: the main panel opens at once or, when the configuration is still loading,
 * from its initialized event. Start also listens for the offline-earning popup's rewarded video
 * and connects the rating prompt to a popup before it marks the scene ready.
 */
#include "game/scenes/MainSceneManager.h"

#include "engine/services/PlatformServices.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/meta/OfflineEarningPopup.h"
#include "game/ui/AUIPopup.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/screens/MainPanel.h"

namespace Quillo::Scene::MainScene {

::Quillo::Scene::MainScene::UI::MainSceneUIManager* MainSceneManager::UI() const {
    // Null when the scene's UI manager is of another type, so callers test the result.
    return dynamic_cast<::Quillo::Scene::MainScene::UI::MainSceneUIManager*>(ASceneManager::UI());
}

void MainSceneManager::Start() {
    m_rewardedSubscription = ::Quillo::Scene::MainScene::UI::OfflineEarningPopup::onRewardedVideoShown.Subscribe([this] { SetRewardedShown(true); });
    GameConfig* config = ApplicationManager::config();
    // A missing configuration counts as ready, since no event would come to open the panel later.
    if (!config || config->isInitialized) {
        InitMainPanel();
    } else {
        m_configSubscription = config->onInitialized.Subscribe([this] { InitMainPanel(); });
    }
    InstallRatingPresenter();
    SetSceneReady();
}

void MainSceneManager::InstallRatingPresenter() {
    auto* ui = UI();
    if (!ui) return;
    for (const auto& [type, popup] : ui->popups()) {
        if (auto* presenter = dynamic_cast<engine::IRatingAlertPresenter*>(popup.get())) {
            engine::RatingPrompt::Get().SetAlertPresenter(presenter);
            // Stops at the first match, so a later popup cannot replace the presenter.
            return;
        }
    }
}

void MainSceneManager::InitMainPanel() {
    if (auto* ui = UI()) ui->OpenPanel<::Quillo::Scene::MainScene::UI::MainPanel>(0, false, true, false, false, true);
}

void MainSceneManager::CloseActivePopup(bool force) {
    if (auto* ui = UI()) ui->CloseActivePopup(force);
}

void MainSceneManager::OnQuit() { ApplicationManager::Quit(); }

}  // namespace Quillo::Scene::MainScene
