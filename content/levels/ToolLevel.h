#pragma once
// Building a level outside a running game, for the designer tools and the benchmarks.
namespace engine {
class GameObject;
}

namespace Quillo {
class LevelGenerationManager;
}

namespace Quillo::Content {

struct GameContent;

struct ToolLevel {
    engine::GameObject* root = nullptr;
    LevelGenerationManager* generator = nullptr;
    double buildMs = 0;   // track generation and road meshes
    double enviroMs = 0;  // scenery scattering and the ground plane
    int decorations = 0;
};

// Creates the application manager (configuration and catalogue only; nothing is loaded from or saved
// to disk) once per world.
void BootForTools(GameContent& content);
// Instantiates level `index` of the catalogue and builds its whole track at once, and with
// `withScenery` its scenery in the level's own theme (the game picks the theme by progress). The
// level component is left disabled so that a frame step does not build it again. An empty result
// (with an error line) for an index outside the list or a template without a track.
ToolLevel BuildToolLevel(GameContent& content, int index, bool withScenery = false);

}  // namespace Quillo::Content
