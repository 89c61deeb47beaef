#include "content/levels/LevelTemplates.h"

#include <string>

#include "content/ContentData.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Finisher.h"
#include "game/core/RunnerLevel.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/track/BezierSpline.h"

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
    track->AddComponent<BezierSpline>();
    auto* generator = track->AddComponent<LevelGenerationManager>();
    generator->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
    level->levelGenerationManager = generator;
    level->m_startVirtualCamera = AddCamera(root, "StartCamera", 9.0f, {0, 5.5f, -8.0f}, 24.0f);
    level->m_levelVirtualCamera = AddCamera(root, "LevelCamera", 11.0f, {0, 6.5f, -10.0f}, 26.0f);
    level->m_finisherVirtualCamera = AddCamera(root, "FinisherCamera", 13.0f, {0, 8.0f, -12.0f}, 28.0f);
    level->m_levelWonVirtualCamera = AddCamera(root, "WonCamera", 8.0f, {0, 4.0f, -6.0f}, 18.0f);
    level->m_levelFailedVirtualCamera = AddCamera(root, "FailedCamera", 12.0f, {0, 9.0f, -10.0f}, 35.0f);
    engine::GameObject* finisher = engine::GameObject::Create("Finisher", root.transform());
    level->m_finisher = finisher->AddComponent<Finisher>();
}

}  // namespace

void RegisterLevelTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    const struct {
        const char* name;
        const char* record;
        Theme theme;
    } levels[] = {{"Level_01", "level_01", Theme::City}, {"Level_02", "level_02", Theme::City},
                  {"Level_03", "level_03", Theme::Water}};
    for (const auto& l : levels) {
        const Theme theme = l.theme;
        const std::string record = l.record;
        registry.Register(l.name, [theme, record](engine::GameObject& root) { BuildLevel(root, theme, record); },
                          "Quillo.RunnerLevel");
    }
}

}  // namespace Quillo::Content
