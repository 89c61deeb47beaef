#pragma once
// The main scene's UI manager.
#include "game/ui/AUIManager.h"

namespace Quillo::Scene::MainScene {
class MainSceneManager;
}

namespace Quillo::Scene::MainScene::UI {

class MainSceneUIManager : public ::Quillo::UI::AUIManager {
public:
    ::Quillo::Scene::MainScene::MainSceneManager* mainSceneManager() const;

protected:
    // Back on the root panel. The leave-game popup (OpenPopup<LeaveGamePopup>(0, false)) opens
    // here once the settings popups exist; until then back at the root does nothing.
    void OnLeaveRootPanel() override {}
};

}  // namespace Quillo::Scene::MainScene::UI
