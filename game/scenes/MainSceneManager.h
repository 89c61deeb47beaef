#pragma once
// Manager of the main scene: opens the main panel once the configuration is ready.
#include "engine/core/Event.h"
#include "game/ui/ASceneManager.h"

namespace Quillo::Scene::MainScene::UI {
class MainSceneUIManager;
}

namespace Quillo::Scene::MainScene {

class MainSceneManager : public ASceneManager {
public:
    engine::Component* gameManager = nullptr;  // not used
    bool rewardedShown() const { return m_rewardedShown; }
    void SetRewardedShown(bool shown) { m_rewardedShown = shown; }

    // The scene's UI manager as the main scene's.
    ::Quillo::Scene::MainScene::UI::MainSceneUIManager* UI() const;

    void Start() override;
    void InitMainPanel();
    // The first popup that can present the rating prompt's alert becomes its presenter.
    void InstallRatingPresenter();
    void CloseActivePopup(bool force);
    void OnQuit() override;

private:
    bool m_rewardedShown = false;
    engine::Subscription m_configSubscription;
    engine::Subscription m_rewardedSubscription;
};

}  // namespace Quillo::Scene::MainScene
