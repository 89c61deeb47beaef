// Scenery: scattering the theme's decorations around a track (the overlap test is quadratic in
// their number by design) and the whole level build it belongs to.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/level/EnviroGenerator.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/BezierSpline.h"

namespace {

struct BenchContent {
    BenchContent() {
        engine::io::Paths::SetDataDirOverride(scratch.path());
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        content.Load();
    }
    ~BenchContent() { engine::io::Paths::ClearDataDirOverride(); }
    engine::io::TempDir scratch;
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
};

// The longest shipped level: track, elements and scenery, in the level's own theme.
void BM_LevelBuildWithScenery(benchmark::State& state) {
    BenchContent b;
    const int index = static_cast<int>(b.content.assets->levels().size()) - 1;
    double trackMs = 0, sceneryMs = 0, decorations = 0, length = 0;
    engine::Random::InitState(7);
    for (auto _ : state) {
        auto built = Quillo::Content::BuildToolLevel(b.content, index, true);
        trackMs += built.buildMs;
        sceneryMs += built.enviroMs;
        decorations += built.decorations;
        length = built.generator->GetComponent<BezierSpline>()->TotalLength();
        state.PauseTiming();
        engine::Object::DestroyImmediate(built.root);
        b.world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["trackMs"] = trackMs / n;
    state.counters["sceneryMs"] = sceneryMs / n;
    state.counters["totalMs"] = (trackMs + sceneryMs) / n;
    state.counters["decorations"] = decorations / n;
    state.counters["length"] = length;
}
BENCHMARK(BM_LevelBuildWithScenery)->Unit(benchmark::kMillisecond);

// Scattering alone on a straight 400-unit track with each shipped theme's settings.
void BM_Scatter400(benchmark::State& state) {
    BenchContent b;
    const auto& theme = b.content.assets->themes.at(static_cast<std::size_t>(state.range(0)));
    engine::GameObject* root = engine::GameObject::Create("Level");
    auto* spline = engine::GameObject::Create("Track", root->transform())->AddComponent<BezierSpline>();
    spline->Reset(400.0f, 0.0f);
    auto* generator = root->AddComponent<Quillo::EnviroGenerator>();
    generator->enviroContainer =
        engine::GameObject::Create("Environment", root->transform())->AddComponent<Quillo::Environment>();
    generator->m_settings = theme.enviroGeneratorSettings;
    generator->ReadSettings();
    engine::Random::InitState(11);
    double placed = 0;
    for (auto _ : state) {
        generator->GenerateEnviro(*spline, theme.enviroElementArray);
        placed += static_cast<double>(generator->enviroContainer->enviroElementList.size());
        state.PauseTiming();
        // A frame lets the world start the new components, as it would in the game.
        b.world.Step(1.0 / 60.0);
        generator->Clear();
        b.world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["decorations"] = placed / static_cast<double>(state.iterations());
    state.SetLabel(theme.name);
}
BENCHMARK(BM_Scatter400)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
