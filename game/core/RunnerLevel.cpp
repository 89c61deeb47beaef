#include "game/core/RunnerLevel.h"

#include "engine/core/Log.h"
#include "game/level/EnviroGenerator.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

void RunnerLevel::Start() {
    Level::Start();
    if (!levelGenerationManager) return;
    if (PlayerController* runner = m_player.get()) {
        // The generation hands the runner its limits each fixed step.
        levelGenerationManager->SetPlayer(runner->gameObject(), runner);
        if (!runner->m_splineToFollow) runner->m_splineToFollow = levelGenerationManager->GetComponent<BezierSpline>();
    }
    if (currentLevelInfo) {
        levelGenerationManager->Setup(*currentLevelInfo);
        if (generateProceduralEnviro && enviroGenerator) enviroGenerator->GenerateEnviro(*this);
    } else {
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + " has no level record; its track stays empty");
    }
}

void RunnerLevel::StartGame() {
    Level::StartGame();
    if (levelGenerationManager) levelGenerationManager->Play();
    if (m_player) m_player->StartGame();
}

void RunnerLevel::OnRevive() {
    Level::OnRevive();
    if (m_player && m_player->isDead()) m_player->Revive();
}

void RunnerLevel::StartFinisher() {
    Level::StartFinisher();
    onReachFinisher.Raise();
}

}  // namespace Quillo
