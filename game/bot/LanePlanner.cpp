#include "game/bot/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/GameConfig.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"
#include "game/elements/Platform.h"
#include "game/elements/Slope.h"

namespace Quillo::Bot {

namespace {

// Lane search: candidates across the widest road, sampled along the stretch ahead.
constexpr float kLaneStep = 0.1f;
constexpr float kLaneRange = 7.0f;
constexpr float kSampleStep = 1.0f;
constexpr float kEdgeMargin = 0.1f;  // kept between the runner's side and a drop
constexpr float kBlockMargin = 0.15f;  // and between it and a block's side

// How far sideways the runner gets in a second when the finger drags hard: a lane far off is
// reached only part of the way by the time the runner meets what lies close ahead.
constexpr float kLateralSpeed = 6.0f;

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

// The box a periodic mover had over the stretch of time one period before [enter, leave], when the
// history reaches back that far.
bool Recalled(const Sighting& sight, double enter, double leave, float& lo, float& hi, float& hLo,
              float& hHi) {
    if (sight.period <= 0.0f || sight.history.empty()) return false;
    const double period = sight.periodSeen > 0.0f ? sight.periodSeen : sight.period;
    double from = enter - period, to = std::max(from, leave - period);
    if (sight.movingSince < 0.0) return false;
    if ((from < sight.history.front().time || from < sight.movingSince) && sight.swingsBack) {
        // Not watched for a whole period yet (a mover near the start): one that retraces its way
        // back is, after a turn, where it was as long before the turn. Its turns come every half
        // period from its first move; the latest one that mirrors the stretch into the past is used.
        const double half = 0.5 * sight.period;
        const double now = sight.history.back().time;
        const double turn = sight.movingSince + half * std::floor((0.5 * (now + enter) - sight.movingSince) / half);
        if (turn <= sight.movingSince) return false;
        from = 2.0 * turn - leave;
        to = 2.0 * turn - enter;
    }
    if (from < sight.history.front().time || to > sight.history.back().time) return false;
    if (from < sight.movingSince) return false;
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

// How much a sighting weighs on heading for a lane from lateral position `from`: hazards push the
// bot away, pickups and animals pull. What does not depend on the lane (where a mover will be, the
// worth of an animal) is worked out once per frame; Cost(x) adds the lane's part.
class SightingCost {
public:
    SightingCost(const Sighting& sight, float from, float radius, float runnerBottom, float runnerTop, float d,
                 float speed, double now, const AnimalStackManager* stack, float neededWeight)
        : m_kind(sight.kind), m_from(from), m_radius(radius) {
        using Kind = Sighting::Kind;
        if (sight.kind == Kind::Wall || !sight.collider) return;
        m_weight = 1.0f / (1.0f + 0.15f * std::max(0.0f, sight.sMin - d));
        speed = std::max(1.0f, speed);
        // How far sideways the runner can have gone by the time it reaches the box's near and far ends.
        m_reachEnter = kLateralSpeed * std::max(0.0f, (sight.sMin - d) / speed);
        m_reachLeave = kLateralSpeed * std::max(0.0f, (sight.sMax - d) / speed);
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
        m_lo = lo, m_hi = hi;
        if (sight.kind == Kind::Hazard) {
            if (hLo > runnerTop || hHi < runnerBottom) return;
            m_margin = 0.15f + 0.15f * drift;
            // Wherever a mover reaches is risky whatever the guess says: better a lane it never comes to.
            const bool sweeps = sight.sweptXMax - sight.sweptXMin > (sight.xMax - sight.xMin) + 0.3f ||
                                sight.sweptHMax - sight.sweptHMin > (sight.hMax - sight.hMin) + 0.3f;
            m_sweeps = sweeps && sight.sweptHMin <= runnerTop && sight.sweptHMax >= runnerBottom;
            m_sweptLo = sight.sweptXMin, m_sweptHi = sight.sweptXMax;
            m_counts = true;
            return;
        }
        // Pickups and animals count when the runner's body sweeps well into them (their boxes are
        // looser than their shapes).
        m_inset = 0.2f * (hi - lo);
        m_counts = true;
        if (sight.kind == Kind::Pickup) {
            m_reward = -6.0f * sight.value * m_weight;
            return;
        }
        // An animal is worth what the tower gains once it has crushed its way down; one that leaves the
        // tower lighter is kept away from. Weight matters most while the tower is short of the next wall.
        const float before = stack ? stack->currentTowerWeight : 0.0f;
        const float gain = stack ? stack->WeightWith(sight.value) - before : sight.value;
        if (gain <= 1e-3f) {
            m_reward = 30.0f * m_weight;
            return;
        }
        // A heavy animal is also a base that lighter ones stack on without being crushed.
        const float worth = gain + 0.4f * sight.value;
        const bool needed = neededWeight > before + 1e-3f;
        m_reward = -(needed ? 10.0f + 15.0f * worth : 3.0f * worth) * m_weight;
    }

    float Cost(float x) const {
        if (!m_counts) return 0.0f;
        const float enter = m_from + engine::Mathf::Clamp(x - m_from, -m_reachEnter, m_reachEnter);
        const float leave = m_from + engine::Mathf::Clamp(x - m_from, -m_reachLeave, m_reachLeave);
        const float left = std::min(enter, leave), right = std::max(enter, leave);
        if (m_kind == Sighting::Kind::Hazard) {
            // Graded by how deep the runner would cut into it: when every lane is in danger, grazing
            // one beats crossing it.
            const float overlap = std::min(right + m_radius + m_margin, m_hi) - std::max(left - m_radius - m_margin, m_lo);
            float cost = overlap > 0.0f ? (300.0f + 200.0f * std::min(overlap, 2.0f)) * m_weight : 0.0f;
            if (m_sweeps && right + m_radius + m_margin > m_sweptLo && left - m_radius - m_margin < m_sweptHi) {
                cost += 120.0f * m_weight;
            }
            return cost;
        }
        const bool reached = right + m_radius * 0.5f > m_lo + m_inset && left - m_radius * 0.5f < m_hi - m_inset;
        return reached ? m_reward : 0.0f;
    }

private:
    Sighting::Kind m_kind;
    float m_from, m_radius;
    bool m_counts = false;  // it can weigh on some lane
    float m_weight = 0, m_reachEnter = 0, m_reachLeave = 0;
    float m_lo = 0, m_hi = 0;  // across, where it will be
    float m_margin = 0;        // hazards: the room kept from it
    bool m_sweeps = false;     // and whether its whole sweep is to be kept away from
    float m_sweptLo = 0, m_sweptHi = 0;
    float m_inset = 0, m_reward = 0;  // pickups and animals
};

}  // namespace

void RoadEdges(const BezierSpline& spline, float roadWidth, float s, float& left, float& right) {
    const float w = spline.GetWidthMultiplierFromdist(s);
    left = -roadWidth * 0.5f - w - spline.GetLeftWidthMultiplierFromdist(s);
    right = roadWidth * 0.5f + w + spline.GetRightWidthMultiplierFromdist(s);
}

float ChooseLane(const PlayerController& runner, const LevelGenerationManager& track, float currentTarget,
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

    std::vector<SightingCost> costs;
    costs.reserve(near.size());
    for (const Sighting* sight : near) {
        costs.emplace_back(*sight, runner.posX(), radius, y, y + height, d, runner.currentSpeed(), engine::Time::time(),
                           stack, neededWeight);
    }

    float best = currentTarget;
    float bestCost = 1e30f;
    for (float x = -kLaneRange; x <= kLaneRange + 1e-4f; x += kLaneStep) {
        if (!samples.empty() && (x < lowest || x > highest)) continue;
        float cost = 0.3f * std::fabs(x - currentTarget) + 0.05f * std::fabs(x);
        for (const SightingCost& sight : costs) cost += sight.Cost(x);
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

void RandomSteering::Reset(unsigned seed) {
    m_random.seed(seed);
    m_until = -1;
}

float RandomSteering::Lane(const PlayerController& runner, const LevelGenerationManager& track) {
    if (engine::Time::time() >= m_until) {
        float left = -2.0f, right = 2.0f;
        if (const BezierSpline* spline = track.m_spline.get()) {
            RoadEdges(*spline, runner.gameConfig().roadWidth, runner.splineDist(), left, right);
        }
        std::uniform_real_distribution<float> lane(left + runner.radius(), std::max(left, right - runner.radius()));
        std::uniform_real_distribution<float> hold(0.3f, 1.2f);
        m_lane = lane(m_random);
        m_until = engine::Time::time() + hold(m_random);
    }
    return m_lane;
}

}  // namespace Quillo::Bot
