/*
 * Passes the assigned level record to the generation manager when the component starts; if either
 * is missing, it logs an error and builds nothing.
 */
#include "game/level/AutoGenerateRoad.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"

namespace Quillo {

void AutoGenerateRoad::Start() {
    if (!m_lv || !m_generationManager) {
        engine::Log::Error("AutoGenerateRoad - " + gameObject()->name() + " needs a level record and a generation manager");
        return;
    }
    m_generationManager->Setup(*m_lv);
}

}  // namespace Quillo
