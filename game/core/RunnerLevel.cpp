#include "game/core/RunnerLevel.h"

#include "engine/core/Log.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"

namespace Quillo {

void RunnerLevel::Start() {
    Level::Start();
    if (!levelGenerationManager) return;
    if (currentLevelInfo) {
        levelGenerationManager->Setup(*currentLevelInfo);
    } else {
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + " has no level record; its track stays empty");
    }
}

void RunnerLevel::StartGame() {
    Level::StartGame();
    if (levelGenerationManager) levelGenerationManager->Play();
}

void RunnerLevel::StartFinisher() {
    Level::StartFinisher();
    onReachFinisher.Raise();
}

}  // namespace Quillo
