#include "content/levels/LevelTemplates.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Finisher.h"
#include "game/core/RunnerLevel.h"

namespace Quillo::Content {

namespace {

engine::VirtualCamera* AddCamera(engine::GameObject& root, const char* name, float distance) {
    engine::GameObject* go = engine::GameObject::Create(name, root.transform());
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->priority = 0;
    cam->cameraDistance = distance;
    return cam;
}

void BuildLevel(engine::GameObject& root, Theme theme) {
    auto* level = root.AddComponent<RunnerLevel>();
    level->theme = theme;
    level->m_startVirtualCamera = AddCamera(root, "StartCamera", 9.0f);
    level->m_levelVirtualCamera = AddCamera(root, "LevelCamera", 11.0f);
    level->m_finisherVirtualCamera = AddCamera(root, "FinisherCamera", 13.0f);
    level->m_levelWonVirtualCamera = AddCamera(root, "WonCamera", 8.0f);
    level->m_levelFailedVirtualCamera = AddCamera(root, "FailedCamera", 12.0f);
    engine::GameObject* finisher = engine::GameObject::Create("Finisher", root.transform());
    level->m_finisher = finisher->AddComponent<Finisher>();
}

}  // namespace

void RegisterLevelTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    const struct {
        const char* name;
        Theme theme;
    } levels[] = {{"Level_01", Theme::City}, {"Level_02", Theme::City}, {"Level_03", Theme::Water}};
    for (const auto& l : levels) {
        const Theme theme = l.theme;
        registry.Register(l.name, [theme](engine::GameObject& root) { BuildLevel(root, theme); }, "Quillo.RunnerLevel");
    }
}

}  // namespace Quillo::Content
