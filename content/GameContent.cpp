/*
 * Owns the configuration, asset and saved-data objects and ties them to the engine. Load comes
 * before the first scene is built, because it registers the templates and then fills the
 * configuration and assets from disk. RegisterScenes gives the current world two builders that
 * work on this same object.
 */
#include "content/GameContent.h"

#include "content/ContentData.h"
#include "content/animals/AnimalTemplates.h"
#include "content/effects/EffectTemplates.h"
#include "content/elements/ElementTemplates.h"
#include "content/enviro/EnviroTemplates.h"
#include "content/levels/LevelTemplates.h"
#include "content/items/ItemModels.h"
#include "content/player/PlayerTemplates.h"
#include "content/track/TrackTemplates.h"
#include "content/scenes/MainScene.h"
#include "content/sounds/SoundClips.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/TextResources.h"

namespace Quillo::Content {

GameContent::GameContent()
    : config(std::make_unique<GameConfig>()), assets(std::make_unique<GameAssets>()), datas(std::make_unique<GameDatas>()) {}

// Defined here because the header only forward-declares the three types, and unique_ptr needs them
// complete to delete them.
GameContent::~GameContent() = default;

void GameContent::Load() {
    RegisterTemplates();
    config->LoadFromFile(DataDir() + "/config.json");
    assets->LoadFromFile(DataDir() + "/catalogue.json");
    TextResources::SetFolder(DataDir());
}

void GameContent::RegisterTemplates() {
    // Everything the catalogue and the themes name must exist before they are read.
    RegisterTrackTemplates();
    RegisterPlayerTemplates();
    RegisterItemTemplates();
    RegisterAnimalTemplates();
    RegisterElementTemplates();
    RegisterEnviroTemplates();
    RegisterLevelTemplates();
    RegisterEffectTemplates();
    RegisterSoundClips();
}

void GameContent::RegisterScenes() {
    engine::World& world = engine::World::Get();
    // Both builders capture this object's address, so it must outlive any scene load that uses
    // them.
    world.RegisterScene("InitScene", 0, [this] { BuildInitScene(*this); });
    world.RegisterScene("MainScene", 1, [this] { BuildMainScene(*this); });
}

}  // namespace Quillo::Content
