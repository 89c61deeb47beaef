#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SlideArea.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

namespace {

using GameState = GameManager::GameState;

// The current level's runner is on its way (the run has started).
bool RunnerPlaying(const GameManager& gm) {
    const RunnerLevel* level = RunnerLevel::Of(gm);
    const PlayerController* runner = level ? level->player() : nullptr;
    return runner && runner->playing() && gm.gameState() == GameState::InGame;
}

// A steering change smaller than this is the tail of a stroke, not a new one; a stroke after this
// many still frames is a new one even in the same direction.
constexpr float kStrokeChange = 0.05f;
constexpr int kStrokePauseFrames = 6;

}  // namespace

int AutoPlayer::levelsWon() const {
    return static_cast<int>(std::count_if(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.won; }));
}

int AutoPlayer::levelsLost() const { return static_cast<int>(m_runs.size()) - levelsWon(); }

void AutoPlayer::Awake() {
    subscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { OnLevelEnd(isWin); });
    subscriptions += GameManager::onRevive.Subscribe([this] { OnRevive(); });
}

void AutoPlayer::NoteRunExit(std::string how) {
    if (!m_runs.empty()) m_runs.back().exit = std::move(how);
}

void AutoPlayer::OnRevive() {
    // The lost run goes on in the same level: its record is reopened.
    const GameManager* gm = GameManager::Instance();
    if (m_inRun || m_runs.empty() || !m_lastStarted || !gm || gm->currentLevel() != m_lastStarted.get()) return;
    m_inRun = true;
    m_revived = true;
    ++m_runs.back().revives;
}

void AutoPlayer::OnDisable() { m_finger.Release(); }

void AutoPlayer::OnLevelEnd(bool isWin) {
    if (!m_inRun) return;
    m_inRun = false;
    m_finger.Release();
    Run run;
    if (m_revived) run.revives = m_runs.back().revives;
    run.levelIndex = m_runLevelIndex;
    run.won = isWin;
    run.seconds = static_cast<float>(engine::Time::time() - m_runStart);
    run.largestTowerWeight = m_largestTowerWeight;
    if (const Level* level = m_lastStarted.get()) {
        run.softCurrencyCollected = level->softCurrencyCollected();
        run.keysCollected = level->keyCollected();
        run.softCurrencyAvailable = m_sight.softCurrencyAvailable();
        run.keysAvailable = m_sight.keysAvailable();
    }
    run.end = isWin ? "finish" : "hit";
    const GameManager* gm = GameManager::Instance();
    const RunnerLevel* level = gm ? RunnerLevel::Of(*gm) : nullptr;
    if (const PlayerController* runner = level ? level->player() : nullptr) {
        run.distance = runner->splineDist();
        const auto* stack = runner->GetComponent<AnimalStackManager>();
        if (!isWin && stack && stack->m_hasLost) {
            run.end = "wall";
        } else if (!isWin && runner->posY() < -1.0f) {
            run.end = "fell";
        }
    }
    run.hazards = m_sight.hazards();
    run.closestTrap = m_closestTrap < 1e29f ? m_closestTrap : -1.0f;
    run.walls = m_walls;
    run.corrections = m_corrections;
    if (m_revived) {
        m_runs.back() = run;
    } else {
        m_runs.push_back(run);
    }
    m_revived = false;
    onRunEnd.Raise(m_runs.back());
}

void AutoPlayer::BeginRun(Level* level, int levelIndex) {
    m_lastStarted = level;
    m_runStack = nullptr;
    m_inRun = true;
    m_revived = false;
    m_startSlide = false;
    m_runStart = engine::Time::time();
    m_runLevelIndex = levelIndex;
    m_largestTowerWeight = 0;
    m_randomSteering.Reset(randomSeed);
    m_closestTrap = 1e30f;
    m_walls.clear();
    m_wallsListed = false;
    m_corrections = 0;
    m_strokeSide = 0;
    m_stillFrames = 0;
}

void AutoPlayer::Update() {
    engine::ProfileScope profile(engine::ProfileSection::Bot);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Level* level = gm->currentLevel();
    if (m_inRun && level) {
        if (!m_runStack) m_runStack = level->GetComponentInChildren<AnimalStackManager>();
        if (const AnimalStackManager* stack = m_runStack.get()) {
            m_largestTowerWeight = std::max(m_largestTowerWeight, stack->currentTowerWeight);
        }
    }
    if (m_inRun && !m_lastStarted) {
        // The level went away mid-run (reloaded from elsewhere): that run is void.
        m_inRun = false;
        m_finger.Release();
    }
    if (m_inRun || !level || gm->inLoading() || level == m_lastStarted.get()) {
        m_readyTime = 0;
        return;
    }
    if (RunnerPlaying(*gm)) {
        // Started (by the start slide, whose finger carries on steering, or from a button): play it.
        // A slide that landed elsewhere than the road lifts first.
        if (!m_startSlideOnArea) m_finger.Release();
        BeginRun(level, gm->currentLevelIndex());
        return;
    }
    m_readyTime += engine::Time::deltaTime();
    if (m_readyTime < startDelay) return;
    if (!m_startSlide) {
        // A player starts with a sideways slide on the road, which the home screen answers when it
        // starts that way and is ready.
        const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
        const InputControllers::InputManager* input = InputControllers::InputManager::singleton.get();
        const engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost(screen * 0.5f);
        m_startSlideOnArea = hit && input && input->m_slideArea && hit->gameObject() == input->m_slideArea->gameObject();
        m_finger.StartSlide(screen * 0.5f);
        m_startSlide = true;
        return;
    }
    // Nothing answered (the screen was not ready, or it starts by a button): lift the finger and
    // try again in a moment, unless told to start the run itself.
    m_finger.Release();
    m_startSlide = false;
    m_readyTime = 0;
    if (startIfUnanswered) {
        gm->StartGame();
        BeginRun(level, gm->currentLevelIndex());
    }
}

void AutoPlayer::LateUpdate() {
    engine::ProfileScope profile(engine::ProfileSection::Bot);
    const GameManager* gm = GameManager::Instance();
    RunnerLevel* level = gm ? RunnerLevel::Of(*gm) : nullptr;
    PlayerController* runner = level ? level->player() : nullptr;
    const LevelGenerationManager* track = level ? level->levelGenerationManager.get() : nullptr;
    // The track is looked over as soon as it is built, so the movers have been watched for a while
    // by the time the run starts.
    if (level && track && track->m_spline && track->m_spline->TotalLength() > 0.0f && !m_sight.lookedAt(level)) {
        m_sight.LookAround(*level, *track);
    }
    if (runner && m_sight.lookedAt(level)) m_sight.Update(*runner);
    if (!m_inRun || !runner || !track || runner->isDead() || gm->gameState() != GameState::InGame) {
        m_finger.Release();
        return;
    }
    Measure(*runner);
    Steer(*runner, *track);
}

void AutoPlayer::Measure(const PlayerController& runner) {
    m_closestTrap = std::min(m_closestTrap, m_sight.TrapClearance(runner));
    if (!m_wallsListed) {
        for (const Bot::Hazard& h : m_sight.hazards()) {
            if (h.kind == "wall") m_walls.push_back({h.from, h.needed, -1.0f});
        }
        m_wallsListed = true;
    }
    // The tower a wall meets is the one a few steps before it, before the crash takes it apart.
    const float d = runner.splineDist();
    const AnimalStackManager* stack = m_runStack.get();
    for (WallPass& wall : m_walls) {
        if (stack && d >= wall.at - 3.0f && d < wall.at - 0.5f) wall.tower = stack->currentTowerWeight;
    }
}

void AutoPlayer::Steer(PlayerController& runner, const LevelGenerationManager& track) {
    if (!m_finger.Grip(runner)) return;
    // Steer from where this frame's drag will put the target.
    const float expected = m_finger.ExpectedTarget(runner);
    const auto* stack = runner.GetComponent<AnimalStackManager>();
    const float lane = randomSteering ? m_randomSteering.Lane(runner, track)
                                      : Bot::ChooseLane(runner, track, expected, m_sight.sightings(), stack);
    const float change = engine::Mathf::Clamp(lane - expected, -maxSteerPerFrame, maxSteerPerFrame);
    if (std::fabs(change) > kStrokeChange) {
        const int side = change > 0.0f ? 1 : -1;
        if (side != m_strokeSide || m_stillFrames > kStrokePauseFrames) ++m_corrections;
        m_strokeSide = side;
        m_stillFrames = 0;
    } else {
        ++m_stillFrames;
    }
    m_finger.Drag(change);
}

}  // namespace Quillo
