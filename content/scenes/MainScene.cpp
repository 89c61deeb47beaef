#include "content/scenes/MainScene.h"

#include "content/GameContent.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"

namespace Quillo::Content {

void BuildMainScene(GameContent& content) {
    engine::GameObject* app = engine::GameObject::Create("ApplicationManager");
    auto* manager = app->AddComponent<ApplicationManager>();
    manager->m_gameConfig = content.config.get();
    manager->m_gameAssets = content.assets.get();
    manager->m_gameDatas = content.datas.get();
    manager->m_isRewardedAvailable = true;
}

}  // namespace Quillo::Content
