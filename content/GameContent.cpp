#include "content/GameContent.h"

#include "content/ContentData.h"
#include "content/scenes/MainScene.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"

namespace Quillo::Content {

GameContent::GameContent()
    : config(std::make_unique<GameConfig>()), assets(std::make_unique<GameAssets>()), datas(std::make_unique<GameDatas>()) {}

GameContent::~GameContent() = default;

void GameContent::Load() {
    config->LoadFromFile(DataDir() + "/config.json");
    // The three content types of the shop; their items come with the catalogue file.
    assets->unlockableContentInfoArray.clear();
    for (int t = 0; t < 3; ++t) {
        UnlockableContentInfo info;
        info.unlockableContentType = static_cast<UnlockableContentType>(t);
        assets->unlockableContentInfoArray.push_back(info);
    }
}

void GameContent::RegisterScenes() {
    engine::World::Get().RegisterScene("MainScene", 1, [this] { BuildMainScene(*this); });
}

}  // namespace Quillo::Content
