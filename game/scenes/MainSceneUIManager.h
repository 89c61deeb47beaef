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

    // P or the gamepad's Start: the pause popup over a run being played, or away again.
    void TogglePause();

    void Update() override;

protected:
    // Back on the root panel: the leave-game question.
    void OnLeaveRootPanel() override;
};

}  // namespace Quillo::Scene::MainScene::UI
