#include "game/level/LevelPreview.h"

#include "engine/core/Log.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/level/RunnerLevel.h"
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
    LevelGenerationManager* manager = currentLevel->levelGenerationManager.get();
    if (!manager) return;
    // The manager finds its spline only when it builds; clearing must reset it to the run-up even
    // before the first build, or the preview's road would grow from an empty spline.
    if (!manager->m_spline) manager->m_spline = manager->GetComponent<BezierSpline>();
    manager->Clear();
}

}  // namespace Quillo
