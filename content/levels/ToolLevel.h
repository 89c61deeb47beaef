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
    double buildMs = 0;  // track generation and road meshes
};

// Creates the application manager (configuration and catalogue only; nothing is loaded from or saved
// to disk) once per world.
void BootForTools(GameContent& content);
// Instantiates level `index` of the catalogue and builds its whole track at once. An empty result
// (with an error line) for an index outside the list or a template without a track.
ToolLevel BuildToolLevel(GameContent& content, int index);

}  // namespace Quillo::Content
