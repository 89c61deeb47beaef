#include "game/core/GameManager.h"

#include <fmt/format.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/RunnerLevel.h"
#include "game/presentation/FXManager.h"

namespace Quillo {

void GameManager::Awake() { Singleton::Awake(); }

void GameManager::Start() {
    GameConfig* config = ApplicationManager::config();
    if (!config || config->isInitialized) {
        SetTargetLevelAndLoadLevel();
    } else {
        m_configSubscription = config->onInitialized.Subscribe([this] { SetTargetLevelAndLoadLevel(); });
    }
}

void GameManager::SetGameState(GameState state) {
    if (state == m_gameState) return;
    const GameState old = m_gameState;
    OnStateExit.Raise(old);
    m_gameState = state;
    OnStateEnter.Raise(state);
}

RunnerLevel* GameManager::level() const { return dynamic_cast<RunnerLevel*>(m_currentLevel.get()); }

void GameManager::SetTargetLevelAndLoadLevel() {
    const GameAssets* assets = ApplicationManager::assets();
    const GameDatas* datas = ApplicationManager::datas();
    const GameConfig* config = ApplicationManager::config();
    const int n = assets ? static_cast<int>(assets->levels().size()) : 0;
    if (m_inLoading || n == 0 || !datas) return;
    m_inLoading = true;
    const int p = datas->levelProgression();
    int index = p;
    if (p >= n) {
        const int s = config ? config->progression.onBoardingGameLevelToSkipCount : 0;
        const int b = s < n ? s : 0;
        // After the whole list, play cycles through the levels past the on-boarding ones.
        index = b + datas->postGameLevelDoneCount() % (n - b);
    }
    StartCoroutine(LoadLevelRoutine(index));
}

void GameManager::LoadLevelWithIndex(int index) { StartCoroutine(LoadLevelRoutine(index)); }

engine::Routine GameManager::LoadLevelRoutine(int index) {
    RemoveCurrentLevel();
    co_await engine::NextFrame();
    const auto& levels = ApplicationManager::assets()->levels();
    const int n = static_cast<int>(levels.size());
    m_currentLevelIndex = index;
    const engine::Template& t = levels[static_cast<std::size_t>(((index % n) + n) % n)];
    engine::Log::Info(fmt::format("GameManager - Load level {} ({})", index, t.name()));
    engine::GameObject* go = engine::Instantiate(t);
    m_currentLevel = go ? go->GetComponent<Level>() : nullptr;
    if (!m_currentLevel) engine::Log::Error("GameManager - level template " + t.name() + " has no Level component");
    co_await engine::NextFrame();
    m_inLoading = false;
    onLevelLoaded.Raise();
}

void GameManager::StartGame() {
    SetGameState(GameState::InGame);
    onLevelStart.Raise();
}

void GameManager::Revive() {
    SetGameState(GameState::InGame);
    onRevive.Raise();
}

void GameManager::LevelWon() {
    SetGameState(GameState::EndGame);
    RecordLevelDone();
    FXManager::LaunchVibration(engine::HapticTypes::Success);
    if (FXManager* fx = FXManager::Instance()) fx->SpawnConffetiOnCameraPos();
    onLevelEnd.Raise(true);
}

void GameManager::LevelFailed() {
    SetGameState(GameState::EndGame);
    FXManager::LaunchVibration(engine::HapticTypes::Failure);
    onLevelEnd.Raise(false);
}

void GameManager::IncreaseLevelDoneCount() { RecordLevelDone(); }

void GameManager::RecordLevelDone() {
    GameDatas* d = ApplicationManager::datas();
    if (!d) return;
    if (d->levelProgression() == m_currentLevelIndex) {
        d->SetLevelProgression(d->levelProgression() + 1);
        d->SetPostGameLevelDoneCount(0);
    } else {
        d->SetPostGameLevelDoneCount(d->postGameLevelDoneCount() + 1);
    }
    d->SetTotalLevelDoneCount(d->totalLevelDoneCount() + 1);
}

void GameManager::SetCurrentVirtualCamera(engine::VirtualCamera* camera) {
    if (!camera) {
        engine::Log::Error("GameManager - SetCurrentVirtualCamera needs a camera");
        return;
    }
    if (m_currentVirtualCamera) m_currentVirtualCamera->priority = 0;
    m_currentVirtualCamera = camera;
    camera->priority = 10;
}

void GameManager::RemoveCurrentLevel() {
    if (m_currentLevel) Destroy(m_currentLevel->gameObject());
    m_currentLevel.reset();
}

}  // namespace Quillo
