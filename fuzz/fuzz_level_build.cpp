// Builds a whole track (spline, road pieces, border walls, every element from the real templates,
// holes) from a fuzzed pattern and a fuzzed level that uses it: reading the data is not enough, the
// sizes it asks of the builders must be bounded too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/track/BezierSpline.h"
#include "game/track/RoadMesh.h"

namespace {

struct Game {
    Game() {
        engine::Log::SetConsoleEnabled(false);
        content.Load();
        Quillo::Content::BootForTools(content);
    }
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
};

}  // namespace

// Input: the pattern's JSON, "\n@@level@@\n", then the level's JSON; the level names the pattern "fuzz".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game* game = new Game();  // kept to the end of the process, as in the game
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSplit = "\n@@level@@\n";
    const auto at = input.find(kSplit);
    if (at == std::string_view::npos) return 0;

    Quillo::LevelLibrary library("/nonexistent-quillo-fuzz");
    library.Provide("fuzz", library.ParsePattern(std::string(input.substr(0, at)), "fuzz-pattern.json", "fuzz"));
    const auto level = library.ParseLevel(std::string(input.substr(at + kSplit.size())), "fuzz-level.json", "fuzz_level");
    if (!level) return 0;

    engine::GameObject* root = engine::GameObject::Create("FuzzLevel");
    engine::GameObject* track = engine::GameObject::Create("Track", root->transform());
    track->AddComponent<BezierSpline>();
    auto* generator = track->AddComponent<Quillo::LevelGenerationManager>();
    generator->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
    generator->Setup(*level);
    for (auto* road : root->GetComponentsInChildren<RoadMesh>()) road->GenerateMesh();
    engine::Object::DestroyImmediate(root);
    // Destroyed objects are freed between frames, as in the game.
    game->world.Step(0.0);
    return 0;
}
