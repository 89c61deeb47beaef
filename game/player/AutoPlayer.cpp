#include "game/player/AutoPlayer.h"

#include "game/player/AnimalStackManager.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/FrameProfile.h"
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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/elements/Collectible.h"
#include "game/elements/CollectibleKey.h"
#include "game/elements/CollectibleSoftCurrency.h"
#include "game/elements/DeathZone.h"
#include "game/elements/AlternateDoorsMovement.h"
#include "game/elements/BallMovement.h"
#include "game/elements/DestructibleBehavior.h"
#include "game/elements/PendulumMovement.h"
#include "game/elements/RotatingTrapMovement.h"
#include "game/elements/SwatterMovement.h"
#include "game/elements/TrapMovement.h"
#include "game/elements/Trap.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/BaseAnimal.h"
#include "game/track/BezierSpline.h"
#include "game/elements/Platform.h"
#include "game/elements/Slope.h"
#include "game/track/TrackProjection.h"

namespace Quillo {

namespace {

using GameState = GameManager::GameState;

// Lane search: candidates across the widest road, sampled along the stretch ahead.
constexpr float kLaneStep = 0.1f;
constexpr float kLaneRange = 7.0f;
constexpr float kSampleStep = 1.0f;
constexpr float kEdgeMargin = 0.1f;  // kept between the runner's side and a drop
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

void AutoPlayer::OnDisable() { Release(); }

namespace {

// How often the motion of what moves `part` repeats: the mover nearest above it that sweeps it
// about (a spin of a round blade or ball changes nothing the bot cares about). 0 for still parts.
float MotionPeriod(const engine::Transform* part) {
    float spin = 0.0f;
    for (const engine::Transform* t = part; t; t = t->parent()) {
        const engine::GameObject* go = t->gameObject();
        if (const auto* m = go->GetComponent<::TrapMovement>()) return m->m_duration;
        if (const auto* m = go->GetComponent<::PendulumMovement>()) return m->m_rotationDuration;
        if (const auto* m = go->GetComponent<SwatterMovement>()) return 2.0f * (m->m_swipeDuration + m->m_timeBetweenSwipes);
        if (const auto* m = go->GetComponent<AlternateDoorsMovement>()) {
            return 2.0f * std::max(m->m_speed, 2.0f * m->m_pause + m->m_speed);
        }
        if (const auto* m = go->GetComponent<::RotatingTrapMovement>(); m && spin == 0.0f) spin = m->m_rotationDuration;
        if (go->GetComponent<AGameplayElement>()) break;
    }
    return spin;
}

// Feeds the points (with a padding radius) that enclose a collider's shape as it stands now. A
// world box would grow on a bend, where the road runs at an angle to the world axes.
template <typename Take>
void TrackShape(const engine::Collider& c, Take take) {
    const engine::Transform* t = c.transform();
    const glm::vec3 scale = glm::abs(t->lossyScale());
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const glm::vec3 half = box->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            take(t->TransformPoint(box->center() + corner), 0.0f);
        }
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
        take(t->TransformPoint(sphere->center()), sphere->radius() * maxScale);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        glm::vec3 axis(0.0f);
        axis[static_cast<glm::length_t>(std::clamp(capsule->direction(), 0, 2))] = 1.0f;
        const float half = std::max(0.0f, 0.5f * capsule->height() - capsule->radius());
        for (float side : {-1.0f, 1.0f}) {
            take(t->TransformPoint(capsule->center() + axis * half * side), capsule->radius() * maxScale);
        }
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c); mesh && mesh->sharedMesh()) {
        for (const glm::vec3& v : mesh->sharedMesh()->vertices) take(t->TransformPoint(v), 0.0f);
    } else {
        const engine::Bounds b = c.bounds();
        for (int i = 0; i < 8; ++i) {
            take(b.center + b.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f),
                 0.0f);
        }
    }
}

// How far sideways the runner gets in a second when the finger drags hard: a lane far off is
// reached only part of the way by the time the runner meets what lies close ahead.
constexpr float kLateralSpeed = 6.0f;

// The box a mover had at time t (the nearest sample at or after it); false outside the history.
bool BoxAt(const AutoPlayer::Sighting& sight, double t, glm::vec2& centre) {
    const auto& h = sight.history;
    auto it = std::lower_bound(h.begin(), h.end(), t, [](const auto& past, double time) { return past.time < time; });
    if (it == h.end() || (it == h.begin() && it->time > t + 1.0 / 60.0)) return false;
    centre = {0.5f * (it->xMin + it->xMax), 0.5f * (it->hMin + it->hMax)};
    return true;
}

// Matches the last third of a second against the motion one period earlier, trying periods a few
// frames either side of the nominal one, and keeps the best.
void RefinePeriod(AutoPlayer::Sighting& sight) {
    const auto& h = sight.history;
    if (h.size() < 20 || h.back().time - h.front().time < sight.period + 0.5) return;
    const double now = h.back().time;
    float best = sight.period, bestError = 1e30f;
    for (int shift = -9; shift <= 9; ++shift) {
        const float lag = sight.period + static_cast<float>(shift) / 60.0f;
        float error = 0.0f;
        bool ok = true;
        for (int k = 0; k < 20 && ok; ++k) {
            const double t = now - k / 60.0;
            glm::vec2 a, b;
            ok = BoxAt(sight, t, a) && BoxAt(sight, t - lag, b);
            error += glm::length(a - b);
        }
        if (ok && error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    sight.periodSeen = best;
}

// The box a periodic mover had over the stretch of time one period before [enter, leave], when the
// history reaches back that far.
bool Recalled(const AutoPlayer::Sighting& sight, double enter, double leave, float& lo, float& hi, float& hLo,
              float& hHi) {
    if (sight.period <= 0.0f || sight.history.empty()) return false;
    const double period = sight.periodSeen > 0.0f ? sight.periodSeen : sight.period;
    const double from = enter - period, to = std::max(from, leave - period);
    if (from < sight.history.front().time || to > sight.history.back().time) return false;
    if (sight.movingSince < 0.0 || from < sight.movingSince) return false;
    lo = hLo = 1e30f;
    hi = hHi = -1e30f;
    bool any = false;
    for (const auto& past : sight.history) {
        // The samples either side of the stretch too, so a short one still meets a frame.
        if (past.time < from - 1.0 / 60.0 || past.time > to + 1.0 / 60.0) continue;
        lo = std::min(lo, past.xMin), hi = std::max(hi, past.xMax);
        hLo = std::min(hLo, past.hMin), hHi = std::max(hHi, past.hMax);
        any = true;
    }
    return any;
}

// How much a sighting weighs on heading for lane x from lateral position `from`: hazards push the
// bot away, pickups and animals pull.
float SightingCost(const AutoPlayer::Sighting& sight, float from, float x, float radius, float runnerBottom,
                   float runnerTop, float d, float speed, double now, const AnimalStackManager* stack,
                   float neededWeight) {
    using Kind = AutoPlayer::Sighting::Kind;
    if (sight.kind == Kind::Wall || !sight.collider) return 0.0f;
    const float weight = 1.0f / (1.0f + 0.15f * std::max(0.0f, sight.sMin - d));
    speed = std::max(1.0f, speed);
    const auto xAt = [&](float s) {
        const float t = std::max(0.0f, (s - d) / speed);
        return from + engine::Mathf::Clamp(x - from, -kLateralSpeed * t, kLateralSpeed * t);
    };
    // A mover is judged where it will be when the runner gets there: where it was one period
    // earlier when that is known, else where its present speed takes it.
    const float arrival = std::clamp((sight.sMin - d) / speed, 0.0f, 1.0f);
    float lo = sight.xMin, hi = sight.xMax, hLo = sight.hMin, hHi = sight.hMax;
    float drift = 0.0f;
    if (!Recalled(sight, now + (sight.sMin - d) / speed, now + (sight.sMax - d) / speed, lo, hi, hLo, hHi)) {
        const float shift = sight.velocityX * arrival;
        const float lift = sight.velocityH * arrival;
        lo += shift, hi += shift, hLo += lift, hHi += lift;
        drift = std::fabs(sight.velocityX) * arrival;
    }
    const float enter = xAt(sight.sMin), leave = xAt(sight.sMax);
    const float left = std::min(enter, leave), right = std::max(enter, leave);
    if (sight.kind == Kind::Hazard) {
        if (hLo > runnerTop || hHi < runnerBottom) return 0.0f;
        const float margin = 0.15f + 0.15f * drift;
        // Graded by how deep the runner would cut into it: when every lane is in danger, grazing
        // one beats crossing it.
        const float overlap = std::min(right + radius + margin, hi) - std::max(left - radius - margin, lo);
        float cost = overlap > 0.0f ? (300.0f + 200.0f * std::min(overlap, 2.0f)) * weight : 0.0f;
        // Wherever a mover reaches is risky whatever the guess says: better a lane it never comes to.
        const bool sweeps = sight.sweptXMax - sight.sweptXMin > (sight.xMax - sight.xMin) + 0.3f ||
                            sight.sweptHMax - sight.sweptHMin > (sight.hMax - sight.hMin) + 0.3f;
        if (sweeps && sight.sweptHMin <= runnerTop && sight.sweptHMax >= runnerBottom &&
            right + radius + margin > sight.sweptXMin && left - radius - margin < sight.sweptXMax) {
            cost += 120.0f * weight;
        }
        return cost;
    }
    // Pickups and animals count when the runner's body sweeps well into them (their boxes are
    // looser than their shapes).
    const float inset = 0.2f * (hi - lo);
    const bool reached = right + radius * 0.5f > lo + inset && left - radius * 0.5f < hi - inset;
    if (!reached) return 0.0f;
    if (sight.kind == Kind::Pickup) return -6.0f * sight.value * weight;
    // An animal is worth what the tower gains once it has crushed its way down; one that leaves the
    // tower lighter is kept away from. Weight matters most while the tower is short of the next wall.
    const float before = stack ? stack->currentTowerWeight : 0.0f;
    const float gain = stack ? stack->WeightWith(sight.value) - before : sight.value;
    if (gain <= 1e-3f) return 30.0f * weight;
    // A heavy animal is also a base that lighter ones stack on without being crushed.
    const float worth = gain + 0.4f * sight.value;
    const bool needed = neededWeight > before + 1e-3f;
    return -(needed ? 10.0f + 15.0f * worth : 3.0f * worth) * weight;
}

}  // namespace

float AutoPlayer::ChooseLane(const PlayerController& runner, const LevelGenerationManager& track, float currentTarget,
                             const std::vector<Sighting>& sightings, const AnimalStackManager* stack) {
    const BezierSpline* spline = track.m_spline.get();
    if (!spline) return currentTarget;
    const float roadWidth = runner.gameConfig().roadWidth;
    const float d = runner.splineDist();
    const float radius = runner.radius();
    const float height = runner.height();
    const float y = std::max(0.0f, runner.posY());
    // About a second of running, so there is time to cross the road before a block.
    float ahead = std::max(8.0f, runner.currentSpeed() * 0.9f);
    // In the air over a hole the runner cannot steer: what waits after it is chosen before.
    for (const glm::vec4& hole : track.m_holeRangeList) {
        if (hole.x > d - 1.0f && hole.x < d + ahead) ahead = std::max(ahead, hole.y - d + 8.0f);
    }

    // The nearest weight wall ahead, and the sightings within reach.
    float neededWeight = 0;
    float wallAt = 1e30f;
    std::vector<const Sighting*> near;
    for (const Sighting& sight : sightings) {
        if (sight.kind == Sighting::Kind::Wall) {
            if (sight.collider && sight.sMin > d && sight.sMin < wallAt) {
                wallAt = sight.sMin;
                neededWeight = sight.value;
            }
        } else if (sight.seen && sight.collider && sight.sMax >= d - 0.5f && sight.sMin <= d + ahead + 2.0f) {
            near.push_back(&sight);
        }
    }

    // What each sample along the stretch needs, looked up once for every lane tried: the road's
    // edges there, and the platforms and slopes that reach into the stretch.
    struct Sample {
        float s, weight, left, right;
    };
    std::vector<Sample> samples;
    for (float s = d; s <= d + ahead; s += kSampleStep) {
        Sample sample{s, 1.0f / (1.0f + 0.15f * (s - d)), 0.0f, 0.0f};
        RoadEdges(*spline, roadWidth, s, sample.left, sample.right);
        samples.push_back(sample);
    }
    const float reachEnd = samples.empty() ? d : samples.back().s;
    // Lanes wholly off the road everywhere ahead are never worth their cost: the scan keeps to
    // the road's widest reach, with a little room beyond.
    float lowest = kLaneRange, highest = -kLaneRange;
    for (const Sample& sample : samples) {
        lowest = std::min(lowest, sample.left - radius - 0.5f);
        highest = std::max(highest, sample.right + radius + 0.5f);
    }
    auto within = [d, reachEnd](const auto& boxes) {
        std::remove_cvref_t<decltype(boxes)> out;
        for (const auto& ref : boxes) {
            if (ref && ref->splineEndDist() >= d && ref->splineStartDist() <= reachEnd) out.push_back(ref);
        }
        return out;
    };
    const auto platforms = within(track.m_platforms);
    const auto slopes = within(track.m_slopes);

    float best = currentTarget;
    float bestCost = 1e30f;
    for (float x = -kLaneRange; x <= kLaneRange + 1e-4f; x += kLaneStep) {
        if (!samples.empty() && (x < lowest || x > highest)) continue;
        float cost = 0.3f * std::fabs(x - currentTarget) + 0.05f * std::fabs(x);
        for (const Sighting* sight : near) {
            cost += SightingCost(*sight, runner.posX(), x, radius, y, y + height, d, runner.currentSpeed(),
                                 engine::Time::time(), stack, neededWeight);
        }
        for (const Sample& sample : samples) {
            // The nearest trouble matters most.
            const float s = sample.s, weight = sample.weight;
            if (x - radius - kEdgeMargin < sample.left || x + radius + kEdgeMargin > sample.right) cost += 50.0f * weight;
            if (Blocked(platforms, x, y, s, radius, height,
                        [](const Platform& p, float a, float b, float px, float py, float sd, float h) {
                            return p.GetLimits(a, b, px, py, sd, h);
                        }) ||
                Blocked(slopes, x, y, s, radius, height,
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
    if (m_revived) run.revives = m_runs.back().revives;
    run.levelIndex = m_runLevelIndex;
    run.won = isWin;
    run.seconds = static_cast<float>(engine::Time::time() - m_runStart);
    run.largestTowerWeight = m_largestTowerWeight;
    if (const Level* level = m_lastStarted.get()) {
        run.softCurrencyCollected = level->softCurrencyCollected();
        run.keysCollected = level->keyCollected();
        run.softCurrencyAvailable = m_softCurrencyAvailable;
        run.keysAvailable = m_keysAvailable;
    }
    run.end = isWin ? "finish" : "hit";
    const GameManager* gm = GameManager::Instance();
    if (const PlayerController* runner = gm && gm->level() ? gm->level()->player() : nullptr) {
        run.distance = runner->splineDist();
        const auto* stack = runner->GetComponent<AnimalStackManager>();
        if (!isWin && stack && stack->m_hasLost) {
            run.end = "wall";
        } else if (!isWin && runner->posY() < -1.0f) {
            run.end = "fell";
        }
    }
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
    m_random.seed(randomSeed);
    m_randomLaneUntil = -1;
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
        Release();
    }
    if (m_inRun || !level || gm->inLoading() || level == m_lastStarted.get()) {
        m_readyTime = 0;
        return;
    }
    if (RunnerPlaying(*gm)) {
        // Started (by the start slide, whose finger carries on steering, or from a button): play it.
        // A slide that landed elsewhere than the road lifts first.
        if (m_pressed && !m_startSlideOnArea) Release();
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
        Press(screen * 0.5f);
        m_pointer.x += engine::ui::EventSystem::Get().dragThreshold * 3.0f;
        engine::ui::EventSystem::Get().InjectPointerMove(kPointerId, m_pointer);
        m_startSlide = true;
        return;
    }
    // Nothing answered (the screen was not ready, or it starts by a button): lift the finger and
    // try again in a moment, unless told to start the run itself.
    Release();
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
    RunnerLevel* level = gm ? gm->level() : nullptr;
    PlayerController* runner = level ? level->player() : nullptr;
    const LevelGenerationManager* track = level ? level->levelGenerationManager.get() : nullptr;
    // The track is looked over as soon as it is built, so the movers have been watched for a while
    // by the time the run starts.
    if (level && track && track->m_spline && track->m_spline->TotalLength() > 0.0f && level != m_lookedAt.get()) {
        LookAround(*level, *track);
    }
    if (runner && level == m_lookedAt.get()) UpdateSightings(*runner);
    if (!m_inRun || !runner || !track || runner->isDead() || gm->gameState() != GameState::InGame) {
        Release();
        return;
    }
    Steer(*runner, *track);
}

void AutoPlayer::LookAround(Level& level, const LevelGenerationManager& track) {
    m_lookedAt = &level;
    m_sightings.clear();
    if (!track.m_spline) return;
    m_projection = std::make_shared<TrackProjection>();
    m_projection->Build(*track.m_spline);
    using Kind = Sighting::Kind;
    const auto add = [this](Kind kind, engine::Collider* collider, float value, engine::Component* owner = nullptr) {
        if (!collider) return;
        Sighting sight;
        sight.kind = kind;
        sight.collider = collider;
        sight.owner = owner;
        sight.value = value;
        if (kind == Kind::Hazard) sight.period = MotionPeriod(collider->transform());
        const TrackProjection::TrackPoint p = m_projection->Project(collider->bounds().center);
        sight.sMin = sight.sMax = p.distance;
        m_sightings.push_back(sight);
    };
    const auto triggersUnder = [](const engine::GameObject& root) {
        std::vector<engine::Collider*> out;
        for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>()) {
            if (collider->isTrigger()) out.push_back(collider);
        }
        return out;
    };
    for (Trap* trap : level.GetComponentsInChildren<Trap>()) {
        if (!trap->m_trap) continue;
        for (engine::Collider* c : triggersUnder(*trap->m_trap)) add(Kind::Hazard, c, 1.0f);
    }
    for (DeathZone* zone : level.GetComponentsInChildren<DeathZone>()) {
        for (engine::Collider* c : zone->gameObject()->GetComponents<engine::Collider>()) add(Kind::Hazard, c, 1.0f);
    }
    m_softCurrencyAvailable = m_keysAvailable = 0;
    for (Collectible* pickup : level.GetComponentsInChildren<Collectible>()) {
        const bool key = dynamic_cast<CollectibleKey*>(pickup) != nullptr;
        if (key) ++m_keysAvailable;
        if (dynamic_cast<CollectibleSoftCurrency*>(pickup)) m_softCurrencyAvailable += Level::SoftCurrencyGain(pickup->value());
        const float value = key ? 3.0f : 1.0f;
        for (engine::Collider* c : triggersUnder(*pickup->gameObject())) add(Kind::Pickup, c, value, pickup);
    }
    for (BaseAnimal* animal : level.GetComponentsInChildren<BaseAnimal>()) {
        for (AnimalStackPart* part : animal->GetComponentsInChildren<AnimalStackPart>()) {
            add(Kind::Animal, part->collider.get(), part->inGameWeight, part);
        }
    }
    for (DestructibleBehavior* wall : level.GetComponentsInChildren<DestructibleBehavior>()) {
        for (engine::Collider* c : triggersUnder(*wall->gameObject())) add(Kind::Wall, c, wall->m_requiredTowerWeight);
    }
}

void AutoPlayer::UpdateSightings(const PlayerController& runner) {
    if (!m_projection) return;
    const float d = runner.splineDist();
    const float dt = std::max(1e-4f, engine::Time::deltaTime());
    for (Sighting& sight : m_sightings) {
        const engine::Collider* c = sight.collider.get();
        // Gone (picked up, taken into the tower, broken): nothing to look at any more.
        const auto* pickup = dynamic_cast<const Collectible*>(sight.owner.get());
        const auto* animal = dynamic_cast<const AnimalStackPart*>(sight.owner.get());
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy() || (pickup && pickup->collected()) ||
            (animal && animal->stackManager)) {
            sight.collider.reset();
            continue;
        }
        // Movers are watched from the start, so their history covers a period when the runner
        // gets there; the rest only once near.
        if (sight.sMax < d - 5.0f || (sight.sMin > d + 60.0f && sight.period <= 0.0f)) continue;
        const float hint = 0.5f * (sight.sMin + sight.sMax);
        float sMin = 1e30f, sMax = -1e30f, xMin = 1e30f, xMax = -1e30f, hMin = 1e30f, hMax = -1e30f;
        const auto take = [&](const glm::vec3& world, float pad) {
            const TrackProjection::TrackPoint p = m_projection->Project(world, hint, 10.0f);
            sMin = std::min(sMin, p.distance - pad);
            sMax = std::max(sMax, p.distance + pad);
            xMin = std::min(xMin, p.lateral - pad);
            xMax = std::max(xMax, p.lateral + pad);
            hMin = std::min(hMin, p.height - pad);
            hMax = std::max(hMax, p.height + pad);
        };
        TrackShape(*c, take);
        const float centre = 0.5f * (xMin + xMax);
        const float centreH = 0.5f * (hMin + hMax);
        // Smoothed, so one jerky frame does not throw the bot about.
        if (sight.seen) {
            sight.velocityX = 0.7f * sight.velocityX + 0.3f * (centre - sight.lastCentreX) / dt;
            sight.velocityH = 0.7f * sight.velocityH + 0.3f * (centreH - sight.lastCentreH) / dt;
            const bool moved = std::fabs(centre - sight.lastCentreX) > 1e-4f || std::fabs(centreH - sight.lastCentreH) > 1e-4f;
            if (moved && sight.movingSince < 0.0) sight.movingSince = engine::Time::time() - dt;
        }
        sight.lastCentreX = centre;
        sight.lastCentreH = centreH;
        if (!sight.seen) {
            sight.sweptXMin = xMin, sight.sweptXMax = xMax, sight.sweptHMin = hMin, sight.sweptHMax = hMax;
        }
        sight.sweptXMin = std::min(sight.sweptXMin, xMin);
        sight.sweptXMax = std::max(sight.sweptXMax, xMax);
        sight.sweptHMin = std::min(sight.sweptHMin, hMin);
        sight.sweptHMax = std::max(sight.sweptHMax, hMax);
        if (sight.period > 0.0f) {
            const double now = engine::Time::time();
            sight.history.push_back({now, xMin, xMax, hMin, hMax});
            const double keep = now - sight.period - 1.5;
            std::size_t old = 0;
            while (old < sight.history.size() && sight.history[old].time < keep) ++old;
            if (old > 0) sight.history.erase(sight.history.begin(), sight.history.begin() + static_cast<std::ptrdiff_t>(old));
            if (sight.sMin < d + 60.0f) RefinePeriod(sight);
        }
        sight.seen = true;
        sight.sMin = sMin;
        sight.sMax = sMax;
        sight.xMin = xMin;
        sight.xMax = xMax;
        sight.hMin = hMin;
        sight.hMax = hMax;
    }
}

void AutoPlayer::Steer(PlayerController& runner, const LevelGenerationManager& track) {
    InputControllers::InputManager* input = InputControllers::InputManager::singleton.get();
    const InputControllers::SlideArea* area = input ? input->m_slideArea.get() : nullptr;
    const float gain = InputControllers::InputManager::sensitivity() * runner.gameConfig().sensibility;
    if (!area || gain == 0.0f) return;

    // This frame's delta reaches the target in the next fixed step: steer from where it will be.
    const float expected = engine::Mathf::Clamp(runner.targetPosX() + area->delta().x * gain, runner.xLimitMin(),
                                                runner.xLimitMax());
    const auto* stack = runner.GetComponent<AnimalStackManager>();
    const float lane = randomSteering ? RandomLane(runner, track)
                                      : ChooseLane(runner, track, expected, m_sightings, stack);
    const float change = engine::Mathf::Clamp(lane - expected, -maxSteerPerFrame, maxSteerPerFrame);

    const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
    const float pixelsPerUnit = screen.y / (2.0f * OrthographicSize() * gain);
    const float pixels = change * pixelsPerUnit + m_unsentPixels;
    m_unsentPixels = 0;

    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (!m_pressed) {
        // Only onto the slide area itself: a finger put down on something else would drag nothing.
        const std::optional<glm::vec2> at = PressPoint(*area, screen);
        if (!at) {
            m_unsentPixels = pixels;
            return;
        }
        Press(*at);
    }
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

std::optional<glm::vec2> AutoPlayer::PressPoint(const InputControllers::SlideArea& area, glm::vec2 screen) {
    // Somewhere down the middle where nothing above the slide area takes the touch.
    for (float y : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
        const glm::vec2 p(screen.x * 0.5f, screen.y * y);
        const engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost(p);
        if (hit && hit->gameObject() == area.gameObject()) return p;
    }
    return std::nullopt;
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
