#pragma once
// The real game booted headless with level 1 loaded and its runner riding and stacking: the idle
// runner at the origin carries its mount and the level's starting animals.
#include <vector>

#include <glm/vec3.hpp>

#include "content/animals/AnimalTemplates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "engine/camera/VirtualCamera.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/Character.h"
#include "game/player/PlayerController.h"
#include "game/screens/GamePanel.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test {

// The runner's character and tower, also where the level template does not add them yet
// (AttachCharacterAndStack leaves a runner that has them as it is).
inline void EnsureAnimalContent(GameHarness& h) {
    auto& registry = engine::TemplateRegistry::Get();
    for (const engine::Template& level : h.content.assets->gameLevels) {
        const engine::TemplateBuilder original = level.entry()->builder;
        registry.Register(
            level.name(),
            [original](engine::GameObject& root) {
                original(root);
                if (engine::Transform* runner = root.transform()->Find("Runner")) {
                    Content::AttachCharacterAndStack(*runner->gameObject());
                }
            },
            level.className());
    }
}

struct StackFixture {
    StackFixture() {
        EnsureAnimalContent(h);
        h.BootAndSettle();
        h.Frames(4);     // main scene and the first level
        h.Seconds(0.3);  // the starting animals are spawned and join through the trigger
    }

    // A lost run would otherwise open the lose popup and leave for the menu and a new level; a test
    // that revives keeps the level instead.
    void KeepLevelAfterLoss() const {
        for (engine::GameObject* root : h.world.activeScene()->GetRootGameObjects()) {
            for (auto* panel : root->GetComponentsInChildren<Scene::MainScene::UI::GamePanel>(true)) {
                engine::Object::DestroyImmediate(panel);
            }
        }
    }

    GameManager& gm() const { return *GameManager::Instance(); }
    RunnerLevel& level() const { return *RunnerLevel::Of(gm()); }
    PlayerController& runner() const { return *level().player(); }
    AnimalStackManager& stack() const { return *runner().GetComponent<AnimalStackManager>(); }
    ::Character& character() const { return *runner().character->GetComponent<::Character>(); }

    std::vector<AnimalStackPart*> tower() const {
        std::vector<AnimalStackPart*> out;
        for (const auto& a : stack().animalsCurrentlyInStack()) out.push_back(a.get());
        return out;
    }
    std::vector<float> towerWeights() const {
        std::vector<float> out;
        for (AnimalStackPart* a : tower()) out.push_back(a ? a->inGameWeight : -1.0f);
        return out;
    }

    // How hard the view shakes now: the amplitude of the real camera's current noise channel.
    float ShakeAmplitude() const {
        for (engine::GameObject* root : h.world.activeScene()->GetRootGameObjects()) {
            if (auto* shake = root->GetComponentInChildren<Helpers::ScreenShakeHelper>()) {
                const engine::NoiseChannel* channel = shake->CurrentNoiseChannel();
                return channel ? channel->amplitudeGain : 0.0f;
            }
        }
        return 0.0f;
    }

    // A fresh animal of that kind at a world position (at the idle runner, the origin, it joins).
    AnimalStackPart* Spawn(Animal kind, const glm::vec3& position = glm::vec3(0.0f)) const {
        const auto& templates = h.content.assets->animalsTemplates;
        engine::GameObject* go = engine::Instantiate(templates.at(static_cast<std::size_t>(kind)), position,
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f), level().transform());
        return go ? go->GetComponent<AnimalStackPart>() : nullptr;
    }

    GameHarness h;
};

}  // namespace Quillo::test
