#include "content/scenes/MainScene.h"

#include "content/GameContent.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameManager.h"
#include "game/core/InitSceneManager.h"
#include "game/core/MainSceneManager.h"

namespace Quillo::Content {

void BuildInitScene(GameContent& content) {
    engine::GameObject* app = engine::GameObject::Create("ApplicationManager");
    auto* manager = app->AddComponent<ApplicationManager>();
    manager->m_gameConfig = content.config.get();
    manager->m_gameAssets = content.assets.get();
    manager->m_gameDatas = content.datas.get();
    manager->m_isRewardedAvailable = true;
    engine::GameObject::Create("InitSceneManager")->AddComponent<Scene::InitSceneManager>();
}

void BuildMainScene(GameContent&) {
    engine::GameObject::Create("MainSceneManager")->AddComponent<Scene::MainScene::MainSceneManager>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

}  // namespace Quillo::Content
