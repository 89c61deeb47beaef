// Building a whole level's track (spline, road pieces, walls, elements) as a level start does.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"

namespace {

void BM_LevelSetupLongest(benchmark::State& state) {
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    const int index = static_cast<int>(content.assets->levels().size()) - 1;
    double totalMs = 0;
    for (auto _ : state) {
        auto built = Quillo::Content::BuildToolLevel(content, index);
        totalMs += built.buildMs;
        state.PauseTiming();
        engine::Object::DestroyImmediate(built.root);
        world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["setupMs"] = totalMs / static_cast<double>(state.iterations());
    engine::io::Paths::ClearDataDirOverride();
}
BENCHMARK(BM_LevelSetupLongest)->Unit(benchmark::kMillisecond);

}  // namespace
