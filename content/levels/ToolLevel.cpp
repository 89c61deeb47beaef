/*
 * Builds one catalogue level in a single call and times it in two stages. The index is checked
 * first, then the application manager is made if needed, the template is instantiated, the track
 * and its road meshes are generated, and scenery follows on request. The caller gets the live root
 * and generator along with the timings.
 */
#include "content/levels/ToolLevel.h"

#include <chrono>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/level/RunnerLevel.h"
#include "game/level/EnviroGenerator.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/RoadMesh.h"

namespace Quillo::Content {

void BootForTools(GameContent& content) {
    // A manager that is already up keeps its own configuration; the content passed in is then
    // ignored.
    if (ApplicationManager::ready()) return;
    auto* app = engine::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    app->m_gameConfig = content.config.get();
    app->m_gameAssets = content.assets.get();
    app->m_gameDatas = content.datas.get();
}

ToolLevel BuildToolLevel(GameContent& content, int index, bool withScenery) {
    ToolLevel out;
    const auto& levels = content.assets->levels();
    // Checked before anything is created, so a bad index leaves the world as it was.
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        engine::Log::Error(fmt::format("there is no level at index {} (the catalogue has {})", index, levels.size()));
        return out;
    }
    BootForTools(content);
    out.root = engine::Instantiate(levels[static_cast<std::size_t>(index)]);
    auto* level = out.root ? out.root->GetComponent<RunnerLevel>() : nullptr;
    if (!level || !level->levelGenerationManager || !level->currentLevelInfo) {
        engine::Log::Error("the level template " + levels[static_cast<std::size_t>(index)].name() +
                           " has no track or no level record");
        return out;
    }
    out.generator = level->levelGenerationManager.get();
    const auto t0 = std::chrono::steady_clock::now();
    out.generator->Setup(*level->currentLevelInfo);
    // The roads are collected after Setup, so pieces it adds are included, and their meshes count
    // towards buildMs.
    for (auto* road : out.root->GetComponentsInChildren<RoadMesh>()) road->GenerateMesh();
    const auto t1 = std::chrono::steady_clock::now();
    out.buildMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (withScenery && level->generateProceduralEnviro && level->enviroGenerator) {
        // This writes to the shared configuration and is not put back, so the choice outlasts the
        // call. A level with no theme uses whatever was selected before.
        if (level->theme != Theme::None) content.config->theme.selectedTheme = static_cast<int>(level->theme);
        level->enviroGenerator->GenerateEnviro(*level);
        if (level->environment) out.decorations = static_cast<int>(level->environment->enviroElementList.size());
    }
    // Measured from the end of the track stage; without scenery it is close to zero.
    out.enviroMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
    level->SetEnabled(false);
    return out;
}

}  // namespace Quillo::Content
