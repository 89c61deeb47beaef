#include "content/levels/LevelTemplates.h"

#include <string>

#include "content/ContentData.h"
#include "content/animals/AnimalTemplates.h"
#include "content/enviro/EnviroTemplates.h"
#include "content/player/PlayerTemplates.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Finisher.h"
#include "game/level/RunnerLevel.h"
#include "game/level/EnviroGenerator.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelPreview.h"
#include "game/level/LevelInfo.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"
#include "game/track/PlaneGenerator.h"

namespace Quillo::Content {

namespace {

// Cameras start behind and above the run's start (spline distance 30, local z 0), looking ahead.
engine::VirtualCamera* AddCamera(engine::GameObject& root, const char* name, float distance, glm::vec3 position,
                                 float pitch) {
    engine::GameObject* go = engine::GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->priority = 0;
    cam->cameraDistance = distance;
    return cam;
}

void BuildLevel(engine::GameObject& root, Theme theme, const std::string& record) {
    auto* level = root.AddComponent<RunnerLevel>();
    level->theme = theme;
    level->currentLevelInfo = Levels().Level(record);
    engine::GameObject* track = engine::GameObject::Create("Track", root.transform());
    auto* spline = track->AddComponent<BezierSpline>();
    auto* generator = track->AddComponent<LevelGenerationManager>();
    generator->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
    level->levelGenerationManager = generator;
    // Scenery: the generator scatters the theme's decorations under "Environment" and lays the
    // ground plane once the track is built.
    root.AddComponent<LevelPreview>()->currentLevel = level;
    level->enviroGenerator = root.AddComponent<EnviroGenerator>();
    level->environment = engine::GameObject::Create("Environment", root.transform())->AddComponent<Environment>();
    engine::GameObject* ground = engine::GameObject::Create("Plane", root.transform());
    ground->AddComponent<engine::MeshFilter>();
    ground->AddComponent<engine::MeshRenderer>()->castShadows = false;
    auto* plane = ground->AddComponent<PlaneGenerator>();
    plane->Reset();
    level->plane = plane;
    level->m_startVirtualCamera = AddCamera(root, "StartCamera", 9.0f, {0, 5.5f, -8.0f}, 24.0f);
    level->m_levelVirtualCamera = AddCamera(root, "LevelCamera", 11.0f, {0, 6.5f, -10.0f}, 26.0f);
    level->m_finisherVirtualCamera = AddCamera(root, "FinisherCamera", 13.0f, {0, 8.0f, -12.0f}, 28.0f);
    level->m_levelWonVirtualCamera = AddCamera(root, "WonCamera", 8.0f, {0, 4.0f, -6.0f}, 18.0f);
    level->m_levelFailedVirtualCamera = AddCamera(root, "FailedCamera", 12.0f, {0, 9.0f, -10.0f}, 35.0f);
    engine::GameObject* finisher = engine::GameObject::Create("Finisher", root.transform());
    level->m_finisher = finisher->AddComponent<Finisher>();

    // The idle runner stands at the world origin, which is spline distance 30 where the run starts.
    // It comes after the track so the generation hands over each step's limits before it moves.
    engine::GameObject* runner = engine::GameObject::Create("Runner", root.transform());
    PlayerController* player = BuildRunner(*runner);
    AttachCharacterAndStack(*runner);
    player->m_splineToFollow = spline;
    level->m_player = player;
    // The run's cameras ride with the runner, so they turn with the track, and frame its camera target.
    for (engine::VirtualCamera* cam : {level->m_levelVirtualCamera.get(), level->m_finisherVirtualCamera.get(),
                                       level->m_levelWonVirtualCamera.get(), level->m_levelFailedVirtualCamera.get()}) {
        cam->transform()->SetParent(runner->transform(), false);
        cam->SetFollow(player->m_camTarget->transform());
        cam->framing.trackedObjectOffset = {0.0f, 1.0f, 0.0f};
        cam->framing.damping = {0.4f, 0.5f, 0.0f};
    }
    // In the run the runner sits below the middle of the screen: the camera rides higher, and a
    // tall tower leaves the road ahead and the sign of the next wall in sight.
    level->m_levelVirtualCamera->framing.screenY = 0.6f;
}

// A level's number as its files and templates spell it: two digits.
std::string LevelNumber(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string LevelRecord(int n) { return "level_" + LevelNumber(n); }

void RegisterLevelTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    // Level_NN builds the record levels/level_NN.json. The theme changes every five levels, as the
    // theme in use does for a player who plays them in order.
    for (int n = 1; n <= kLevelCount; ++n) {
        const Theme theme = ((n - 1) / 5) % 2 == 0 ? Theme::City : Theme::Water;
        const std::string record = LevelRecord(n);
        registry.Register("Level_" + LevelNumber(n), [theme, record](engine::GameObject& root) { BuildLevel(root, theme, record); },
                          "Quillo.RunnerLevel");
    }
}

}  // namespace Quillo::Content
