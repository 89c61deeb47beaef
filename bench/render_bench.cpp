// Frames per second of the GL renderer at 720x1280 on SDL's offscreen driver: about 20k lit
// triangles of scenery under a sky and fog, as in a level. Run with LP_NUM_THREADS set to the
// cores Mesa may use.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// A UV sphere of 2 x rings x segments triangles, clockwise seen from outside.
std::shared_ptr<Mesh> Sphere(int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings) * 3.14159265f;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments) * 6.2831853f;
            m->vertices.emplace_back(std::sin(v) * std::cos(u) * 0.5f, std::cos(v) * 0.5f, std::sin(v) * std::sin(u) * 0.5f);
        }
    }
    std::vector<std::uint32_t> t;
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + row;
            t.insert(t.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    m->SetTriangles(std::move(t));
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

Platform& SharedPlatform() {
    static Platform platform;
    if (!platform.initialized()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformConfig cfg;
        cfg.hidden = true;
        cfg.width = 720;
        cfg.height = 1280;
        cfg.highDpi = false;
        cfg.audio = false;
        platform.Init(cfg);
    }
    return platform;
}

// `objects` spheres of 4 x rings^2 triangles along a 300-unit road, a quarter of them moving.
void BuildLevel(int objects, int rings, bool staticScenery) {
    auto sky = std::make_shared<Material>(Shaders::Skybox);
    sky->SetColor("_SkyColor", {0.3f, 0.55f, 0.95f, 1});
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.85f, 0.9f, 1, 1};
    RenderSettings::fogStartDistance = 50;
    RenderSettings::fogEndDistance = 100;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 6, -8});
    camGo->transform()->SetEulerAngles({20, 0, 0});
    camGo->AddComponent<Camera>()->farClipPlane = 400;
    auto mesh = Sphere(rings, rings * 2);
    std::vector<MaterialPtr> mats;
    for (int i = 0; i < 6; ++i) {
        auto m = std::make_shared<Material>(Shaders::Lit);
        m->SetColor("_Color", {0.2f + 0.13f * static_cast<float>(i), 0.7f, 0.4f, 1});
        mats.push_back(m);
    }
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("Deco");
        const float side = (i % 2) ? 1.0f : -1.0f;
        go->transform()->SetPosition({side * (3.0f + static_cast<float>(i % 7)), 0.5f, static_cast<float>(i) * 300.0f / static_cast<float>(objects)});
        go->transform()->SetLocalScale(glm::vec3(1.5f));
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(mats[static_cast<std::size_t>(i) % mats.size()]);
        r->isStatic = staticScenery && (i % 4 != 0);
    }
}

void RenderFrames(benchmark::State& state, int objects, int rings, bool staticScenery) {
    Platform& platform = SharedPlatform();
    if (!platform.initialized()) {
        state.SkipWithError("no window on the offscreen driver");
        return;
    }
    {
        World world;
        BuildLevel(objects, rings, staticScenery);
        platform.RunFrame(world, 1.0 / 60.0);  // uploads and batching happen here, not in the timing
        if (!platform.glBackend()) {
            state.SkipWithError("no GL renderer on the offscreen driver");
            return;
        }
        for (auto _ : state) {
            platform.RunFrame(world, 1.0 / 60.0);
            platform.glBackend()->Finish();
        }
        const RenderStats& s = RenderSystem::Get().stats();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        RenderSettings::Reset();
    }
}

// Spheres of 100 triangles: 200 of them draw about 20k triangles (a few fall outside the view).
void BM_Render720x1280_Lit20k_Batched(benchmark::State& state) { RenderFrames(state, 210, 5, true); }
void BM_Render720x1280_Lit20k_Unbatched(benchmark::State& state) { RenderFrames(state, 210, 5, false); }
void BM_Render720x1280_Lit2k(benchmark::State& state) { RenderFrames(state, 21, 5, true); }

}  // namespace

// Real time: the GPU works on its own threads, so CPU time says little about frames.
BENCHMARK(BM_Render720x1280_Lit20k_Batched)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Render720x1280_Lit20k_Unbatched)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Render720x1280_Lit2k)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
