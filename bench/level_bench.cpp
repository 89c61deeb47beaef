// Building a whole level's track (spline, road pieces, walls, elements) as a level start does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/BezierSpline.h"

namespace {

// The level with the longest spline: the most road, walls and elements to build.
int LongestLevel(Quillo::Content::GameContent& content, engine::World& world, float& length) {
    int best = 0;
    length = -1.0f;
    for (int i = 0; i < static_cast<int>(content.assets->levels().size()); ++i) {
        auto built = Quillo::Content::BuildToolLevel(content, i);
        const BezierSpline* spline = built.generator ? built.generator->m_spline.get() : nullptr;
        if (spline && spline->TotalLength() > length) {
            length = spline->TotalLength();
            best = i;
        }
        if (built.root) engine::Object::DestroyImmediate(built.root);
        world.Step(1.0 / 60.0);
    }
    return best;
}

void BM_LevelSetupLongest(benchmark::State& state) {
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    float length = 0;
    const int index = LongestLevel(content, world, length);
    double trackMs = 0, wholeMs = 0;
    for (auto _ : state) {
        // The whole build: the level template with its elements, the track and its meshes.
        const auto t0 = std::chrono::steady_clock::now();
        auto built = Quillo::Content::BuildToolLevel(content, index);
        wholeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        trackMs += built.buildMs;
        state.PauseTiming();
        engine::Object::DestroyImmediate(built.root);
        world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["level"] = index + 1;
    state.counters["splineLength"] = length;
    state.counters["wholeMs"] = wholeMs / n;
    state.counters["setupMs"] = trackMs / n;
    engine::io::Paths::ClearDataDirOverride();
}
BENCHMARK(BM_LevelSetupLongest)->Unit(benchmark::kMillisecond);

}  // namespace
