#include "game/ui/MainSceneUIManager.h"

#include "game/core/MainSceneManager.h"

namespace Quillo::Scene::MainScene::UI {

::Quillo::Scene::MainScene::MainSceneManager* MainSceneUIManager::mainSceneManager() const {
    return dynamic_cast<::Quillo::Scene::MainScene::MainSceneManager*>(sceneManager());
}

}  // namespace Quillo::Scene::MainScene::UI
