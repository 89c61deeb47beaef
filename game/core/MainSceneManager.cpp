#include "game/core/MainSceneManager.h"

#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"

namespace Quillo::Scene::MainScene {

void MainSceneManager::Start() {
    GameConfig* config = ApplicationManager::config();
    if (!config || config->isInitialized) {
        InitMainPanel();
    } else {
        m_configSubscription = config->onInitialized.Subscribe([this] { InitMainPanel(); });
    }
    SetSceneReady();
}

void MainSceneManager::InitMainPanel() {
    // The main panel opens through the scene's UI manager once the screens exist.
}

void MainSceneManager::OnQuit() { ApplicationManager::Quit(); }

}  // namespace Quillo::Scene::MainScene
