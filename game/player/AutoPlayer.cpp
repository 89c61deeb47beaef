#include "game/player/AutoPlayer.h"

#include "game/player/AnimalStackManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/RunnerLevel.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SlideArea.h"
#include "game/track/BezierSpline.h"
#include "game/track/Platform.h"
#include "game/track/Slope.h"

namespace Quillo {

namespace {

using GameState = GameManager::GameState;

// Lane search: candidates across the widest road, sampled along the stretch ahead.
constexpr float kLaneStep = 0.1f;
constexpr float kLaneRange = 7.0f;
constexpr float kSampleStep = 1.0f;
constexpr float kEdgeMargin = 0.25f;  // kept between the runner's side and a drop
constexpr float kBlockMargin = 0.15f;  // and between it and a block's side

// Where the floor is the road at distance s: between the road's edges, narrowed ones included.
void RoadEdges(const BezierSpline& spline, float roadWidth, float s, float& left, float& right) {
    const float w = spline.GetWidthMultiplierFromdist(s);
    left = -roadWidth * 0.5f - w - spline.GetLeftWidthMultiplierFromdist(s);
    right = roadWidth * 0.5f + w + spline.GetRightWidthMultiplierFromdist(s);
}

// True when a box standing at distance s keeps a runner at lateral x (height y) off that lane.
template <typename Box, typename LimitsFn>
bool Blocked(const std::vector<engine::Ref<Box>>& boxes, float x, float y, float s, float radius, float height,
             LimitsFn limitsOf) {
    for (const auto& ref : boxes) {
        const Box* b = ref.get();
        if (!b || s < b->splineStartDist() || s > b->splineEndDist()) continue;
        const glm::vec4 r = limitsOf(*b, -100.0f, 100.0f, x, y, s, height);
        if (x - radius - kBlockMargin < r.x || x + radius + kBlockMargin > r.y) return true;
    }
    return false;
}

// The current level's runner is on its way (the run has started).
bool RunnerPlaying(const GameManager& gm) {
    const RunnerLevel* level = gm.level();
    const PlayerController* runner = level ? level->player() : nullptr;
    return runner && runner->playing() && gm.gameState() == GameState::InGame;
}

float OrthographicSize() {
    const engine::Camera* cam = engine::Camera::main();
    return cam ? cam->orthographicSize : 5.0f;
}

}  // namespace

int AutoPlayer::levelsWon() const {
    return static_cast<int>(std::count_if(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.won; }));
}

int AutoPlayer::levelsLost() const { return static_cast<int>(m_runs.size()) - levelsWon(); }

void AutoPlayer::Awake() {
    subscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { OnLevelEnd(isWin); });
}

void AutoPlayer::OnDisable() { Release(); }

float AutoPlayer::ChooseLane(const PlayerController& runner, const LevelGenerationManager& track, float currentTarget) {
    const BezierSpline* spline = track.m_spline.get();
    if (!spline) return currentTarget;
    const float roadWidth = runner.gameConfig().roadWidth;
    const float d = runner.splineDist();
    const float radius = runner.radius();
    const float height = runner.height();
    const float y = std::max(0.0f, runner.posY());
    // About a second of running, so there is time to cross the road before a block.
    const float ahead = std::max(8.0f, runner.currentSpeed() * 0.9f);

    float best = currentTarget;
    float bestCost = 1e30f;
    for (float x = -kLaneRange; x <= kLaneRange + 1e-4f; x += kLaneStep) {
        float cost = 0.3f * std::fabs(x - currentTarget) + 0.05f * std::fabs(x);
        for (float s = d; s <= d + ahead; s += kSampleStep) {
            // The nearest trouble matters most.
            const float weight = 1.0f / (1.0f + 0.15f * (s - d));
            float left, right;
            RoadEdges(*spline, roadWidth, s, left, right);
            if (x - radius - kEdgeMargin < left || x + radius + kEdgeMargin > right) cost += 50.0f * weight;
            if (Blocked(track.m_platforms, x, y, s, radius, height,
                        [](const Platform& p, float a, float b, float px, float py, float sd, float h) {
                            return p.GetLimits(a, b, px, py, sd, h);
                        }) ||
                Blocked(track.m_slopes, x, y, s, radius, height,
                        [](const Slope& p, float a, float b, float px, float py, float sd, float h) {
                            return p.GetLimmits(a, b, px, py, sd, h);
                        })) {
                cost += 100.0f * weight;
            }
            for (const glm::vec4& hole : track.m_holeRangeList) {
                // Over a hole the landing is safest in the middle of the road.
                if (s > hole.x - 4.0f && s < hole.y) cost += 2.0f * weight * std::fabs(x);
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void AutoPlayer::OnLevelEnd(bool isWin) {
    if (!m_inRun) return;
    m_inRun = false;
    Release();
    Run run;
    run.levelIndex = m_runLevelIndex;
    run.won = isWin;
    run.seconds = static_cast<float>(engine::Time::time() - m_runStart);
    run.largestTowerWeight = m_largestTowerWeight;
    if (const Level* level = m_lastStarted.get()) {
        run.softCurrencyCollected = level->softCurrencyCollected();
        run.keysCollected = level->keyCollected();
    }
    m_runs.push_back(run);
    if (nextLevelDelay >= 0.0f) m_nextLevelAt = engine::Time::time() + nextLevelDelay;
    onRunEnd.Raise(m_runs.back());
}

void AutoPlayer::BeginRun(Level* level, int levelIndex) {
    m_lastStarted = level;
    m_inRun = true;
    m_runStart = engine::Time::time();
    m_runLevelIndex = levelIndex;
    m_largestTowerWeight = 0;
    m_random.seed(randomSeed);
    m_randomLaneUntil = -1;
}

void AutoPlayer::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Level* level = gm->currentLevel();
    if (m_inRun && level) {
        if (auto* stack = level->GetComponentInChildren<AnimalStackManager>()) {
            m_largestTowerWeight = std::max(m_largestTowerWeight, stack->currentTowerWeight);
        }
    }
    if (m_inRun && !m_lastStarted) {
        // The level went away mid-run (reloaded from elsewhere): that run is void.
        m_inRun = false;
        Release();
    }
    if (m_nextLevelAt >= 0.0 && engine::Time::time() >= m_nextLevelAt) {
        m_nextLevelAt = -1.0;
        // Only when nothing else (the end screens) has moved on meanwhile.
        if (level && level == m_lastStarted.get() && !gm->inLoading()) gm->SetTargetLevelAndLoadLevel();
    }
    if (m_inRun || !level || gm->inLoading() || level == m_lastStarted.get()) {
        m_readyTime = 0;
        return;
    }
    if (RunnerPlaying(*gm)) {
        // Started by someone else (a player, a screen): play it from here.
        BeginRun(level, gm->currentLevelIndex());
        return;
    }
    m_readyTime += engine::Time::deltaTime();
    if (m_readyTime < startDelay) return;
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (!m_startSlide) {
        // A player starts with a sideways slide, which the main panel answers.
        const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
        Press(screen * 0.5f);
        m_pointer.x += events.dragThreshold * 3.0f;
        events.InjectPointerMove(kPointerId, m_pointer);
        m_startSlide = true;
        return;
    }
    Release();
    m_startSlide = false;
    m_readyTime = 0;
    // Nothing answered the slide: make the call the main panel would make.
    if (!RunnerPlaying(*gm)) gm->StartGame();
    BeginRun(level, gm->currentLevelIndex());
}

void AutoPlayer::LateUpdate() {
    const GameManager* gm = GameManager::Instance();
    RunnerLevel* level = gm ? gm->level() : nullptr;
    PlayerController* runner = level ? level->player() : nullptr;
    const LevelGenerationManager* track = level ? level->levelGenerationManager.get() : nullptr;
    if (!m_inRun || !runner || !track || runner->isDead() || gm->gameState() != GameState::InGame) {
        Release();
        return;
    }
    Steer(*runner, *track);
}

void AutoPlayer::Steer(PlayerController& runner, const LevelGenerationManager& track) {
    InputControllers::InputManager* input = InputControllers::InputManager::singleton.get();
    const InputControllers::SlideArea* area = input ? input->m_slideArea.get() : nullptr;
    const float gain = InputControllers::InputManager::sensitivity() * runner.gameConfig().sensibility;
    if (!area || gain == 0.0f) return;

    // This frame's delta reaches the target in the next fixed step: steer from where it will be.
    const float expected = engine::Mathf::Clamp(runner.targetPosX() + area->delta().x * gain, runner.xLimitMin(),
                                                runner.xLimitMax());
    const float lane = randomSteering ? RandomLane(runner, track) : ChooseLane(runner, track, expected);
    const float change = engine::Mathf::Clamp(lane - expected, -maxSteerPerFrame, maxSteerPerFrame);

    const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
    const float pixelsPerUnit = screen.y / (2.0f * OrthographicSize() * gain);
    const float pixels = change * pixelsPerUnit + m_unsentPixels;
    m_unsentPixels = 0;

    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (!m_pressed) Press(PressPoint(*area, screen));
    const engine::ui::PointerEventData* p = events.GetPointer(kPointerId);
    const bool dragging = p && p->dragging;
    if (std::fabs(pixels) < 0.01f) return;
    // Below the drag threshold a move is not a drag yet: keep it until it can start one.
    if (!dragging && std::fabs(pixels) < events.dragThreshold + 0.5f) {
        m_unsentPixels = pixels;
        return;
    }
    const float x = m_pointer.x + pixels;
    if (x < screen.x * 0.1f || x > screen.x * 0.9f) {
        // A finger at the screen's edge lifts and comes back down in the middle.
        Release();
        m_unsentPixels = pixels;
        return;
    }
    m_pointer.x = x;
    events.InjectPointerMove(kPointerId, m_pointer);
}

float AutoPlayer::RandomLane(const PlayerController& runner, const LevelGenerationManager& track) {
    if (engine::Time::time() >= m_randomLaneUntil) {
        float left = -2.0f, right = 2.0f;
        if (const BezierSpline* spline = track.m_spline.get()) {
            RoadEdges(*spline, runner.gameConfig().roadWidth, runner.splineDist(), left, right);
        }
        std::uniform_real_distribution<float> lane(left + runner.radius(), std::max(left, right - runner.radius()));
        std::uniform_real_distribution<float> hold(0.3f, 1.2f);
        m_randomLane = lane(m_random);
        m_randomLaneUntil = engine::Time::time() + hold(m_random);
    }
    return m_randomLane;
}

glm::vec2 AutoPlayer::PressPoint(const InputControllers::SlideArea& area, glm::vec2 screen) {
    // Somewhere down the middle where nothing above the slide area takes the touch.
    for (float y : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
        const glm::vec2 p(screen.x * 0.5f, screen.y * y);
        const engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost(p);
        if (hit && hit->gameObject() == area.gameObject()) return p;
    }
    return screen * 0.5f;
}

void AutoPlayer::Press(glm::vec2 position) {
    m_pointer = position;
    m_pressed = true;
    engine::ui::EventSystem::Get().InjectPointerDown(kPointerId, position);
}

void AutoPlayer::Release() {
    if (!m_pressed) return;
    m_pressed = false;
    m_unsentPixels = 0;
    if (engine::World::Exists()) engine::ui::EventSystem::Get().InjectPointerUp(kPointerId, m_pointer);
}

}  // namespace Quillo
