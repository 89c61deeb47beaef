/*
 * Times the breaking of a wall in two stages: preparing its fragments, then demolishing it and
 * simulating what follows. Both benchmarks take a new wall from one shared builder in every
 * iteration, so none starts from a wall already prepared or broken. Removing the wall happens with
 * the clock paused and counts towards neither result.
 */
#include <benchmark/benchmark.h>

#include "content/player/Primitives.h"
#include "engine/fracture/FractureObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// A weight wall's slab: the pre-fracture runs when a level is built, the demolition when it breaks.
engine::FractureObject* Wall(int fragments) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->AddComponent<engine::MeshFilter>()->sharedMesh = Quillo::Content::Primitives::Box({4.0f, 2.4f, 0.5f});
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        Quillo::Content::Primitives::LitMaterial("Wall", {0.8f, 0.3f, 0.2f, 1.0f}));
    auto* fracture = go->AddComponent<engine::FractureObject>();
    fracture->fragmentCount = fragments;
    return fracture;
}

// Creating the wall with its mesh and material is timed along with Initialize; only the removal is
// left out.
void BM_PreFractureWall(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        engine::FractureObject* fracture = Wall(static_cast<int>(state.range(0)));
        fracture->Initialize();
        benchmark::DoNotOptimize(fracture->initialized());
        state.PauseTiming();
        engine::Object::DestroyImmediate(fracture->gameObject());
        world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreFractureWall)->Arg(10)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_DemolishWallAndSimulateASecond(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        state.PauseTiming();
        engine::FractureObject* fracture = Wall(static_cast<int>(state.range(0)));
        // Prepared before the clock restarts, or the pre-fracture cost would be added to that of
        // the demolition.
        fracture->Initialize();
        state.ResumeTiming();
        fracture->Demolish();
        fracture->SetActive(true);
        // Sixty steps of 1/60 s make the one simulated second.
        for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0);
        state.PauseTiming();
        engine::Object::DestroyImmediate(fracture->gameObject());
        world.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DemolishWallAndSimulateASecond)->Arg(10)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
