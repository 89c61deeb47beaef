// Game logic and physics of one frame of the running game (one fixed step: runner, physics and
// triggers, then the tower's follow, sway and animation) on level 1, headless, with a tower of the
// given height: 2 is the start, 12 the tower the frame budget is set for. The cameras are off, so
// drawing (the draw lists the renderer builds even headless) is not counted.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "content/GameContent.h"
#include "content/animals/AnimalTemplates.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/PlayerController.h"

namespace {

// The riding runner, also where the level template does not add the character and tower yet.
void AddAnimalContent(Quillo::Content::GameContent& content) {
    auto& registry = engine::TemplateRegistry::Get();
    for (const engine::Template& level : content.assets->gameLevels) {
        const engine::TemplateBuilder original = level.entry()->builder;
        registry.Register(
            level.name(),
            [original](engine::GameObject& root) {
                original(root);
                if (engine::Transform* runner = root.transform()->Find("Runner")) {
                    Quillo::Content::AttachCharacterAndStack(*runner->gameObject());
                }
            },
            level.className());
    }
}

void BM_FrameWithAnimalTower(benchmark::State& state) {
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    AddAnimalContent(content);
    content.RegisterScenes();
    world.LoadSceneImmediate("InitScene");
    world.Run(30);

    Quillo::GameManager* gm = Quillo::GameManager::Instance();
    Quillo::RunnerLevel* level = gm ? Quillo::RunnerLevel::Of(*gm) : nullptr;
    Quillo::PlayerController* runner = level ? level->player() : nullptr;
    auto* stack = runner ? runner->GetComponent<Quillo::AnimalStackManager>() : nullptr;
    if (!stack) {
        state.SkipWithError("the level has no riding runner");
        return;
    }
    // Same-weight cats: the tower grows without crushes.
    const engine::Template cat = content.assets->animalsTemplates.at(static_cast<std::size_t>(Quillo::Animal::cat));
    while (stack->count() < state.range(0)) {
        engine::GameObject* go = engine::Instantiate(cat, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), level->transform());
        stack->onAnimalAdded.Raise(go->GetComponent<Quillo::AnimalStackPart>());
    }
    gm->StartGame();
    world.Run(30);
    for (engine::GameObject* root : world.activeScene()->GetRootGameObjects()) {
        for (auto* camera : root->GetComponentsInChildren<engine::Camera>(true)) camera->SetEnabled(false);
    }

    int frames = 0;
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        // Keep running on the open road, away from the finisher.
        if (++frames % 120 == 0) {
            state.PauseTiming();
            runner->SetSplineDist(40.0f);
            state.ResumeTiming();
        }
    }
    state.counters["towerSize"] = stack->count();
    world.Quit();
    engine::io::Paths::ClearDataDirOverride();
}
BENCHMARK(BM_FrameWithAnimalTower)->Arg(2)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
