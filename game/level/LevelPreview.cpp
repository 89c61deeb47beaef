#include "game/level/LevelPreview.h"

#include "engine/core/Log.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/RunnerLevel.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

void LevelPreview::Preview() {
    Clear();
    if (!currentLevel) currentLevel = GetComponent<RunnerLevel>();
    if (!currentLevel || !currentLevel->currentLevelInfo) {
        engine::Log::Error("There is no reference of Level Info attached to the Level");
        return;
    }
    LevelGenerationManager* manager = currentLevel->levelGenerationManager.get();
    if (!manager) {
        engine::Log::Error("LevelPreview - " + currentLevel->gameObject()->name() + " has no LevelGenerationManager");
        return;
    }
    static const GameConfig defaults;
    const GameConfig* c = config ? config : ApplicationManager::config();
    manager->PreviewRoad(*currentLevel->currentLevelInfo, c ? *c : defaults);
    spline = manager->m_spline;
}

void LevelPreview::Clear() {
    if (!currentLevel) return;
    if (LevelGenerationManager* manager = currentLevel->levelGenerationManager.get()) manager->Clear();
}

}  // namespace Quillo
