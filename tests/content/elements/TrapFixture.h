#pragma once
// Two places to put traps:
// - TrapWorld: a bare world (no game manager, as in an authoring preview) with the trap templates
//   and a straight 200-unit spline from the origin;
// - TrapGame: the real game booted headless, every level replaced by one long straight road with no
//   elements of its own, and its runner riding, so the traps a test places are all the runner meets.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "content/elements/ElementTemplates.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/elements/Trap.h"
#include "game/elements/GamePlayElementInfo.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelPattern.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"
#include "game/screens/GamePanel.h"
#include "tests/content/stack/StackFixture.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test {

inline GamePlayElementInfo TrapRecord(int value, float distance, float x = 0.0f, const char* classType = "Trap") {
    GamePlayElementInfo info;
    info.type = GamePlayElementInfo::GamePlayElementType::Trap;
    info.classType = classType;
    info.value = value;
    info.positionZ = distance;
    info.positionX = x;
    return info;
}

inline Trap* MakeTrap(engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(engine::TemplateRegistry::Get().Find("Trap"), parent);
    return go ? go->GetComponent<Trap>() : nullptr;
}

struct TrapWorld {
    TrapWorld() {
        Content::RegisterTrapTemplates();
        spline = engine::GameObject::Create("Track")->AddComponent<BezierSpline>();
        spline->Reset(200.0f, 0.0f);
    }
    Trap* Spawn(int value, float distance = 20.0f, float x = 0.0f) {
        Trap* trap = MakeTrap(nullptr);
        if (trap) trap->Configure(TrapRecord(value, distance, x), *spline);
        return trap;
    }
    void Seconds(double s) { world.Run(static_cast<int>(s * 60.0 + 0.5)); }

    engine::World world;
    BezierSpline* spline = nullptr;
};

struct TrapGame {
    TrapGame() {
        EnsureAnimalContent(h);
        StraightenLevels();
        h.BootAndSettle();
        h.Frames(4);     // main scene and the first level
        h.Seconds(0.3);  // the starting animals join the runner
        ends += GameManager::onLevelEnd.Subscribe([this](bool won) { (won ? wins : losses) += 1; });
    }

    void StraightenLevels() {
        auto pattern = std::make_shared<LevelPattern>();
        pattern->name = "straight";
        pattern->length = 400.0f;
        auto info = std::make_shared<LevelInfo>();
        info->name = "straight";
        info->patterns.emplace_back();
        info->patterns.back().levelPattern = pattern;
        info->RecalculateLength();
        std::shared_ptr<const LevelInfo> straight = info;
        auto& registry = engine::TemplateRegistry::Get();
        for (const engine::Template& level : h.content.assets->gameLevels) {
            const engine::TemplateBuilder original = level.entry()->builder;
            registry.Register(
                level.name(),
                [original, straight](engine::GameObject& root) {
                    original(root);
                    if (auto* l = root.GetComponent<RunnerLevel>()) l->currentLevelInfo = straight;
                },
                level.className());
        }
    }

    // A lost run would otherwise open the lose popup and leave for the menu and a new level; tests
    // that revive keep it.
    void KeepLevelAfterLoss() const {
        for (engine::GameObject* root : h.world.activeScene()->GetRootGameObjects()) {
            for (auto* panel : root->GetComponentsInChildren<Scene::MainScene::UI::GamePanel>(true)) {
                engine::Object::DestroyImmediate(panel);
            }
        }
    }

    // Where the idle runner waits and the run starts: the end of the run-up.
    static constexpr float kStart = 30.0f;

    GameManager& gm() const { return *GameManager::Instance(); }
    RunnerLevel& level() const { return *RunnerLevel::Of(gm()); }
    PlayerController& runner() const { return *level().player(); }
    BezierSpline& spline() const { return *level().levelGenerationManager->GetComponent<BezierSpline>(); }
    GameConfig::GameSettings& game() const { return h.content.config->game; }

    Trap* Spawn(int value, float distance, float x = 0.0f) {
        Trap* trap = MakeTrap(level().transform());
        if (trap) trap->Configure(TrapRecord(value, distance, x), spline());
        return trap;
    }
    // A template instance placed on the road like an element.
    engine::GameObject* Place(const char* templateName, float distance, float x = 0.0f) {
        engine::GameObject* go =
            engine::Instantiate(engine::TemplateRegistry::Get().Find(templateName), level().transform());
        if (!go) return nullptr;
        const auto pose = AGameplayElement::PlacementPose(spline(), distance, x, 0.0f);
        go->transform()->SetLocalPosition(pose.position);
        go->transform()->SetLocalRotation(pose.rotation);
        return go;
    }
    // Runs until the runner is dead or `seconds` have passed.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5) && !runner().isDead(); ++i) h.Frames(1);
    }

    GameHarness h;
    engine::Subscriptions ends;
    int wins = 0, losses = 0;
};

}  // namespace Quillo::test
