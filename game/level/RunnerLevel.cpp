/*
 * Wires the runner to the track builder and passes the level's phases on to both. Start builds the
 * road from the level record and marks the level unplayable when there is no record or no pattern
 * was built. StartGame and OnRevive then act on what Start connected, and Progression measures the
 * runner against the built track.
 */
#include "game/level/RunnerLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/level/EnviroGenerator.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

RunnerLevel* RunnerLevel::Of(const GameManager& gm) { return dynamic_cast<RunnerLevel*>(gm.currentLevel()); }

RunnerLevel* RunnerLevel::Current() {
    const GameManager* gm = GameManager::Instance();
    return gm ? Of(*gm) : nullptr;
}

IRunner* RunnerLevel::runner() const { return m_player.get(); }

float RunnerLevel::Progression() const {
    const PlayerController* runner = player();
    const LevelGenerationManager* track = levelGenerationManager.get();
    // The length test also guards the division. At distance 30 on a track of 120 the result is
    // 0.25; past the end it stays 1.
    if (!runner || !track || track->m_lastPositionZ <= 0.0f) return 0.0f;
    return std::clamp(runner->splineDist() / track->m_lastPositionZ, 0.0f, 1.0f);
}

void RunnerLevel::Start() {
    Level::Start();
    if (!levelGenerationManager) return;
    if (PlayerController* runner = m_player.get()) {
        // The generation hands the runner its limits each fixed step.
        levelGenerationManager->SetPlayer(runner->gameObject(), runner);
        // A spline assigned beforehand is kept.
        if (!runner->m_splineToFollow) runner->m_splineToFollow = levelGenerationManager->GetComponent<BezierSpline>();
    }
    if (!currentLevelInfo) {
        // The record's own load already said why (missing file, broken JSON).
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + " has no usable level record; it cannot be played");
        m_playable = false;
        return;
    }
    // Setup must come before the count is read, since the count tells whether any road was laid.
    levelGenerationManager->Setup(*currentLevelInfo);
    if (levelGenerationManager->builtPatternCount() == 0) {
        // A record without a file is named by its own name in the message.
        const std::string& record = currentLevelInfo->file.empty() ? currentLevelInfo->name : currentLevelInfo->file;
        engine::Log::Error("RunnerLevel - " + gameObject()->name() + ": the level record \"" + record +
                           "\" lays no road; it cannot be played");
        m_playable = false;
        return;
    }
    // Scenery comes last, so none is generated for a level that cannot be played.
    if (generateProceduralEnviro && enviroGenerator) enviroGenerator->GenerateEnviro(*this);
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
