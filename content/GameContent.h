#pragma once
// The authored data assets of the shipped game (configuration, catalogue, saved-data asset) and the
// scenes built from them. Loaded once per process, before the first scene.
#include <memory>

namespace Quillo {
class GameConfig;
class GameAssets;
class GameDatas;
}  // namespace Quillo

namespace Quillo::Content {

struct GameContent {
    std::unique_ptr<GameConfig> config;
    std::unique_ptr<GameAssets> assets;
    std::unique_ptr<GameDatas> datas;

    GameContent();
    ~GameContent();
    // Registers the templates, then reads the data assets from DataDir(); a bad file logs its
    // errors and leaves defaults.
    void Load();
    static void RegisterTemplates();
    // Registers the game's scenes with the current world.
    void RegisterScenes();
};

}  // namespace Quillo::Content
