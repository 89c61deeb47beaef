// Frames per second of the real game on its first level at 720x1280, GL on SDL's offscreen driver:
// the main scene boots as in the game binary, the level loads, then whole frames (update, render,
// present) are timed. Run with LP_NUM_THREADS set to the cores Mesa may use, e.g.
//   LP_NUM_THREADS=2 taskset -c 0,1 quillo_bench --benchmark_filter=FirstLevel
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/PlatformUiBridge.h"
#include "game/core/GameManager.h"

namespace {

using namespace engine;

void BM_FirstLevel720x1280(benchmark::State& state) {
    // Only one platform may run at a time: use the one another benchmark keeps open, else open one
    // for this run only.
    Platform own;
    Platform* platform = Platform::Current();
    if (!platform) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = 720;
        cfg.height = 1280;
        cfg.highDpi = false;
        cfg.audio = false;
        if (own.Init(cfg)) platform = &own;
    }
    if (!platform) {
        state.SkipWithError("no window on the offscreen driver");
        return;
    }
    io::TempDir scratch;
    io::Paths::SetDataDirOverride(scratch.path());
    Log::SetConsoleLevel(LogLevel::Error);
    {
        // The content outlives the world: objects read it while they are destroyed.
        Quillo::Content::GameContent content;
        World world;
        content.Load();
        content.RegisterScenes();
        ui::PlatformUiBridge::Install();
        world.LoadSceneImmediate("InitScene");
        // Boot, load the level and let the start camera settle: none of it is timed.
        for (int i = 0; i < 600; ++i) {
            platform->RunFrame(world, 1.0 / 60.0);
            const Quillo::GameManager* gm = Quillo::GameManager::Instance();
            if (gm && gm->currentLevel() && !gm->inLoading()) break;
        }
        for (int i = 0; i < 60; ++i) platform->RunFrame(world, 1.0 / 60.0);
        if (!platform->glBackend() || !Quillo::GameManager::Instance() || !Quillo::GameManager::Instance()->currentLevel()) {
            state.SkipWithError("the first level did not load under GL");
            return;
        }
        // Argument 0: without the depth copy the main camera keeps for the water shader.
        if (state.range(0) == 0) {
            if (GameObject* main = GameObject::Find("Main Camera")) {
                if (auto* cam = main->GetComponent<Camera>()) cam->depthTextureMode = false;
            }
        }
        for (auto _ : state) {
            platform->RunFrame(world, 1.0 / 60.0);
            platform->glBackend()->Finish();
        }
        const RenderStats& s = RenderSystem::Get().stats();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["batches"] = s.staticBatches;
        state.counters["uiDrawCalls"] = s.overlayDrawCalls;
        world.Quit();
    }
    RenderSettings::Reset();
    io::Paths::ClearDataDirOverride();
}

}  // namespace

// Real time: the rasteriser works on its own threads, so CPU time says little about frames.
BENCHMARK(BM_FirstLevel720x1280)->ArgName("depth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
