/*
 * Carries a level from choice to result. The index comes from the session level or the saved
 * progress, and a coroutine then destroys the old level object, instantiates the template and
 * steps past levels that cannot be played. A win is written back to GameDatas, and that decides
 * the next choice. Screens and levels follow through the static events, so the order in which
 * state, records and events change matters to them.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/Level.h"

namespace Quillo {

void GameManager::Awake() { Singleton::Awake(); }

void GameManager::Start() {
    GameConfig* config = ApplicationManager::config();
    if (!config || config->isInitialized) {
        SetTargetLevelAndLoadLevel();
    } else {
        // The level choice reads the on-boarding skip count from the config, so it waits until the
        // config is initialised.
        m_configSubscription = config->onInitialized.Subscribe([this] { SetTargetLevelAndLoadLevel(); });
    }
}

// Setting the current state again raises nothing. Exit handlers run while gameState() still
// returns the old state, enter handlers once it returns the new one.
void GameManager::SetGameState(GameState state) {
    if (state == m_gameState) return;
    const GameState old = m_gameState;
    OnStateExit.Raise(old);
    m_gameState = state;
    OnStateEnter.Raise(state);
}

IRunner* GameManager::runner() const { return m_currentLevel ? m_currentLevel->runner() : nullptr; }

void GameManager::SetTargetLevelAndLoadLevel() {
    const GameAssets* assets = ApplicationManager::assets();
    const GameDatas* datas = ApplicationManager::datas();
    const int n = assets ? static_cast<int>(assets->levels().size()) : 0;
    // m_inLoading turns away a second request while a load is running; the routine clears it on
    // both of its exits.
    if (m_inLoading || n == 0 || !datas) return;
    m_inLoading = true;
    const int p = datas->levelProgression();
    int index = p;
    if (s_sessionLevel >= 0) {
        index = s_sessionLevel % n;
    } else if (p >= n) {
        // After the whole list, play cycles through the levels past the on-boarding ones.
        const int b = PostGameBase(n);
        // With 10 levels, a base of 3 and 9 post-game wins, this gives 3 + 9 % 7 = 5.
        index = b + datas->postGameLevelDoneCount() % (n - b);
    }
    StartCoroutine(LoadLevelRoutine(index));
}

int GameManager::LevelsDoneShown(const GameDatas* datas) {
    if (s_sessionLevel >= 0) return s_sessionLevel;
    return datas ? datas->totalLevelDoneCount() : 0;
}

int GameManager::PostGameBase(int levelCount) const {
    const GameConfig* config = ApplicationManager::config();
    const int s = config ? config->progression.onBoardingGameLevelToSkipCount : 0;
    // A skip count outside the list falls back to 0, so the result stays below a positive
    // levelCount and the caller's modulus n - b is at least 1.
    return s >= 0 && s < levelCount ? s : 0;
}

// Indices beyond the end of m_unplayable, which is empty before the first load, count as playable.
// A result of levelCount or more means no candidate is left.
int GameManager::FirstPlayableFrom(int from, int levelCount) const {
    int i = std::max(from, 0);
    while (i < levelCount && static_cast<std::size_t>(i) < m_unplayable.size() && m_unplayable[static_cast<std::size_t>(i)]) ++i;
    return i;
}

void GameManager::LoadLevelWithIndex(int index) { StartCoroutine(LoadLevelRoutine(index)); }

engine::Routine GameManager::LoadLevelRoutine(int index) {
    RemoveCurrentLevel();
    co_await engine::NextFrame();
    const auto& levels = ApplicationManager::assets()->levels();
    const int n = static_cast<int>(levels.size());
    // Resizing keeps the marks made by earlier loads.
    m_unplayable.resize(static_cast<std::size_t>(n), false);
    // A level that cannot be played is skipped for the next one; it is never won, so never counted.
    for (int tries = 0;; ++tries) {
        m_currentLevelIndex = index;
        // The second modulo handles negative indices: with 10 levels, -1 becomes 9.
        // m_currentLevelIndex keeps the unwrapped value.
        const int slot = ((index % n) + n) % n;
        const engine::Template& t = levels[static_cast<std::size_t>(slot)];
        // People count levels from 1, as the game shows them.
        engine::Log::Info(fmt::format("GameManager - Load level {} ({})", index + 1, t.name()));
        engine::GameObject* go = engine::Instantiate(t);
        m_currentLevel = go ? go->GetComponent<Level>() : nullptr;
        if (!m_currentLevel) engine::Log::Error("GameManager - level template " + t.name() + " has no Level component");
        co_await engine::NextFrame();
        // playable() is asked a frame after instantiation. A template without a Level component
        // also ends the loop, leaving no current level.
        if (!m_currentLevel || m_currentLevel->playable()) break;
        m_unplayable[static_cast<std::size_t>(slot)] = true;
        RemoveCurrentLevel();
        // Gives up after n attempts, without raising onLevelLoaded.
        if (tries + 1 >= n) {
            engine::Log::Error("GameManager - no level of the list can be played");
            m_inLoading = false;
            co_return;
        }
        engine::Log::Error(fmt::format("GameManager - level {} ({}) cannot be played; skipped", index + 1, t.name()));
        // With 10 levels and a base of 3, level index 4 is followed by 5, and 9 by 3.
        index = index + 1 < n ? index + 1 : PostGameBase(n);
        co_await engine::NextFrame();
    }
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

// The win is recorded before onLevelEnd is raised, so its listeners read the updated counts.
void GameManager::LevelWon() {
    SetGameState(GameState::EndGame);
    RecordLevelDone();
    if (s_sessionLevel >= 0) s_sessionLevel = m_currentLevelIndex + 1;
    onLevelEnd.Raise(true);
}

// Neither the progress nor the session level changes, so the next choice falls on the same level.
void GameManager::LevelFailed() {
    SetGameState(GameState::EndGame);
    onLevelEnd.Raise(false);
}

void GameManager::IncreaseLevelDoneCount() { RecordLevelDone(); }

void GameManager::RecordLevelDone() {
    GameDatas* d = ApplicationManager::datas();
    if (!d) return;
    const int n = ApplicationManager::assets() ? static_cast<int>(ApplicationManager::assets()->levels().size()) : 0;
    const int p = d->levelProgression();
    // Levels skipped as unplayable between the progression and this one are passed over with it.
    const int next = p < n ? FirstPlayableFrom(p, n) : p;
    // If progression is 4 and levels 4 and 5 are marked unplayable, winning level 6 matches next
    // and moves progression to 7.
    if (p == m_currentLevelIndex || (p < n && next == m_currentLevelIndex)) {
        d->SetLevelProgression(engine::SaturatingAdd(m_currentLevelIndex, 1));
        d->SetPostGameLevelDoneCount(0);
    } else if (p < n && next >= n) {
        // Everything left of the list was unplayable: the list counts as won.
        d->SetLevelProgression(n);
        d->SetPostGameLevelDoneCount(0);
    } else {
        d->SetPostGameLevelDoneCount(engine::SaturatingAdd(d->postGameLevelDoneCount(), 1));
    }
    d->SetTotalLevelDoneCount(engine::SaturatingAdd(d->totalLevelDoneCount(), 1));
}

void GameManager::SetCurrentVirtualCamera(engine::VirtualCamera* camera) {
    if (!camera) {
        engine::Log::Error("GameManager - SetCurrentVirtualCamera needs a camera");
        return;
    }
    // The old camera is lowered first, so passing the camera that is already current still leaves
    // it at 10.
    if (m_currentVirtualCamera) m_currentVirtualCamera->priority = 0;
    m_currentVirtualCamera = camera;
    camera->priority = 10;
}

void GameManager::RemoveCurrentLevel() {
    if (m_currentLevel) Destroy(m_currentLevel->gameObject());
    // Clearing the reference at once makes runner() return null until the next level is
    // instantiated.
    m_currentLevel.reset();
}

}  // namespace Quillo
