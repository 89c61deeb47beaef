/*
 * Drives a runner level's stages, each after the base class has run its own part. Start links the
 * runner to the track generator and builds the track from the level record, StartGame sets both
 * going, and a level without a usable record or road is marked unplayable.
 */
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
        // A spline already set on the runner is kept; otherwise it follows the one on the
        // generator's object.
        if (!runner->m_splineToFollow) runner->m_splineToFollow = levelGenerationManager->GetComponent<BezierSpline>();
    }
    if (!currentLevelInfo) {
        // The record's own load already said why (missing file, broken JSON).
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + " has no usable level record; it cannot be played");
        m_playable = false;
        return;
    }
    levelGenerationManager->Setup(*currentLevelInfo);
    // The count means something only after Setup, which lays the patterns; zero of them leaves
    // nothing to run on.
    if (levelGenerationManager->builtPatternCount() == 0) {
        const std::string& record = currentLevelInfo->file.empty() ? currentLevelInfo->name : currentLevelInfo->file;
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + ": the level record \"" + record +
                           "\" lays no road; it cannot be played");
        m_playable = false;
        return;
    }
    if (generateProceduralEnviro && enviroGenerator) enviroGenerator->GenerateEnviro(*this);
}

void RunnerLevel::StartGame() {
    Level::StartGame();
    if (levelGenerationManager) levelGenerationManager->Play();
    if (m_player) m_player->StartGame();
}

void RunnerLevel::OnRevive() {
    Level::OnRevive();
    // A revive while the runner is still alive leaves it untouched.
    if (m_player && m_player->isDead()) m_player->Revive();
}

void RunnerLevel::StartFinisher() {
    Level::StartFinisher();
    onReachFinisher.Raise();
}

}  // namespace Quillo
