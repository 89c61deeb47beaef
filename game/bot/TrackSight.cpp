/*
 * Turns a level's colliders into boxes measured along, across and above the track, so the bot can
 * steer without dealing with bends. LookAround runs first: it builds the projection from the
 * spline, lists one sighting per collider and condenses traps, walls and holes into sorted
 * hazards. Update then re-projects sightings near the runner each frame, works out their speeds
 * and keeps a history for those that move by themselves, from which the real period is refined.
 * TrapClearance reads the boxes Update left behind. Without a projection, Update does nothing.
 */
#include "game/bot/TrackSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "game/level/RunnerLevel.h"
#include "game/elements/AGameplayElement.h"
#include "game/elements/Collectible.h"
#include "game/elements/CollectibleKey.h"
#include "game/elements/CollectibleSoftCurrency.h"
#include "game/elements/DeathZone.h"
#include "game/elements/DestructibleBehavior.h"
#include "game/elements/Trap.h"
#include "game/elements/TrapMover.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/BaseAnimal.h"
#include "game/player/PlayerController.h"
#include "game/track/BezierSpline.h"
#include "game/track/TrackProjection.h"

namespace Quillo::Bot {

// Climbs from the part towards the root and returns at once at the first mover that does more than
// spin. The period of the nearest spinner is only remembered on the way, as a fallback, and
// swingsBack stays false for it.
float MotionPeriod(const engine::Transform* part, bool* swingsBack) {
    float spin = 0.0f;
    if (swingsBack) *swingsBack = false;
    for (const engine::Transform* t = part; t; t = t->parent()) {
        const engine::GameObject* go = t->gameObject();
        for (const TrapMover* mover : go->GetComponents<TrapMover>()) {
            if (!mover->onlySpins()) {
                if (swingsBack) *swingsBack = mover->swingsBack();
                return mover->motionPeriod();
            }
            if (spin == 0.0f) spin = mover->motionPeriod();
        }
        // The gameplay element is the top of the moving thing. Its own movers have been asked by
        // now, and anything that moves its parents is not counted.
        if (go->GetComponent<AGameplayElement>()) break;
    }
    return spin;
}

namespace {

// Feeds the points (with a padding radius) that enclose a collider's shape as it stands now. A
// world box would grow on a bend, where the road runs at an angle to the world axes.
template <typename Take>
void TrackShape(const engine::Collider& c, Take take) {
    const engine::Transform* t = c.transform();
    // The absolute value keeps a mirrored object, with a negative scale, from giving a negative
    // radius below.
    const glm::vec3 scale = glm::abs(t->lossyScale());
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const glm::vec3 half = box->size() * 0.5f;
        // The three low bits of i pick the sign on each axis, so 0 to 7 covers the eight corners:
        // i = 5 (binary 101) is +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            take(t->TransformPoint(box->center() + corner), 0.0f);
        }
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
        // One point padded by the radius is enough. The largest scale axis is used, so under
        // uneven scale the shape is overestimated rather than cut short.
        take(t->TransformPoint(sphere->center()), sphere->radius() * maxScale);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        glm::vec3 axis(0.0f);
        // The clamp keeps the index inside the vector whatever direction is authored.
        axis[static_cast<glm::length_t>(std::clamp(capsule->direction(), 0, 2))] = 1.0f;
        // Distance from the middle to the centre of each end cap. Height 2 and radius 0.5 give
        // 0.5, so the caps sit at -0.5 and +0.5; a capsule no taller than its own width gives 0
        // and becomes a sphere.
        const float half = std::max(0.0f, 0.5f * capsule->height() - capsule->radius());
        for (float side : {-1.0f, 1.0f}) {
            take(t->TransformPoint(capsule->center() + axis * half * side), capsule->radius() * maxScale);
        }
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c); mesh && mesh->sharedMesh()) {
        for (const glm::vec3& v : mesh->sharedMesh()->vertices) take(t->TransformPoint(v), 0.0f);
    } else {
        // Other collider types, and a mesh collider with no mesh, fall back to the eight corners
        // of the world box.
        const engine::Bounds b = c.bounds();
        for (int i = 0; i < 8; ++i) {
            take(b.center + b.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f),
                 0.0f);
        }
    }
}

// The box a mover had at time t (the nearest sample at or after it); false outside the history.
bool BoxAt(const Sighting& sight, double t, glm::vec2& centre) {
    const auto& h = sight.history;
    auto it = std::lower_bound(h.begin(), h.end(), t, [](const auto& past, double time) { return past.time < time; });
    // No sample at or after t means t is newer than the history. When the first sample is the
    // match, t may lie before the history began, which is accepted only within one frame of 1/60
    // s.
    if (it == h.end() || (it == h.begin() && it->time > t + 1.0 / 60.0)) return false;
    centre = {0.5f * (it->xMin + it->xMax), 0.5f * (it->hMin + it->hMax)};
    return true;
}

// Matches the last third of a second against the motion one period earlier, trying periods a few
// frames either side of the nominal one, and keeps the best.
void RefinePeriod(Sighting& sight) {
    const auto& h = sight.history;
    // The furthest look back is 19 frames plus the period plus 9 frames, about period + 0.47 s, so
    // a history of period + 0.5 s covers every lag tried.
    if (h.size() < 20 || h.back().time - h.front().time < sight.period + 0.5) return;
    const double now = h.back().time;
    // The recent boxes, looked up once for every period tried.
    constexpr int kFrames = 20;
    glm::vec2 recent[kFrames];
    bool recentKnown[kFrames];
    for (int k = 0; k < kFrames; ++k) recentKnown[k] = BoxAt(sight, now - k / 60.0, recent[k]);
    float best = sight.period, bestError = 1e30f;
    // Nineteen candidates, up to 9 frames (0.15 s) shorter or longer than the nominal period. With
    // a period of 2 s the lags run from 1.85 to 2.15 s.
    for (int shift = -9; shift <= 9; ++shift) {
        const float lag = sight.period + static_cast<float>(shift) / 60.0f;
        float error = 0.0f;
        // One missing sample rules the lag out, because a sum over fewer frames would look better
        // than it is.
        bool ok = true;
        for (int k = 0; k < kFrames && ok; ++k) {
            const double t = now - k / 60.0;
            glm::vec2 b;
            ok = recentKnown[k] && BoxAt(sight, t - lag, b);
            if (ok) error += glm::length(recent[k] - b);
        }
        if (ok && error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    // If no lag could be compared in full, this is the nominal period.
    sight.periodSeen = best;
}

// Gap between two ranges, 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

}  // namespace

void TrackSight::LookAround(Level& level, const LevelGenerationManager& track) {
    // Recorded before the spline check, so lookedAt answers true for this level even when it has
    // no spline and nothing was listed.
    m_lookedAt = &level;
    m_sightings.clear();
    m_hazards.clear();
    if (!track.m_spline) return;
    m_projection = std::make_shared<TrackProjection>();
    m_projection->Build(*track.m_spline);
    using Kind = Sighting::Kind;
    const auto add = [this](Kind kind, engine::Collider* collider, float value, engine::Component* owner = nullptr) {
        if (!collider) return false;
        Sighting sight;
        sight.kind = kind;
        sight.collider = collider;
        sight.owner = owner;
        sight.value = value;
        // Only hazards are asked for a period. Everything else keeps 0, so Update gives it no
        // history and skips it while it is far ahead.
        if (kind == Kind::Hazard) sight.period = MotionPeriod(collider->transform(), &sight.swingsBack);
        const TrackProjection::TrackPoint p = m_projection->Project(collider->bounds().center);
        // Until Update measures the shape, the range is just the projected centre. That is enough
        // to order the hazards and to decide when to start looking.
        sight.sMin = sight.sMax = p.distance;
        m_sightings.push_back(sight);
        return true;
    };
    const auto triggersUnder = [](const engine::GameObject& root) {
        std::vector<engine::Collider*> out;
        for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>()) {
            if (collider->isTrigger()) out.push_back(collider);
        }
        return out;
    };
    // Each trap and wall as one hazard, over the stretch its parts' centres span.
    const auto addHazard = [this](const char* kind, std::size_t firstSighting, float needed) {
        // The caller notes the list's size before adding its parts, so the entries from that index
        // on are this trap's or wall's. If none was added there is no hazard.
        if (firstSighting >= m_sightings.size()) return;
        // The range starts inside out, so the first part sets both ends. Parts centred at 40 and
        // 43 give 40 to 43.
        Hazard hazard{kind, 1e30f, -1e30f, needed};
        for (std::size_t i = firstSighting; i < m_sightings.size(); ++i) {
            hazard.from = std::min(hazard.from, m_sightings[i].sMin);
            hazard.to = std::max(hazard.to, m_sightings[i].sMax);
        }
        m_hazards.push_back(hazard);
    };
    for (Trap* trap : level.GetComponentsInChildren<Trap>()) {
        if (!trap->m_trap) continue;
        const std::size_t first = m_sightings.size();
        for (engine::Collider* c : triggersUnder(*trap->m_trap)) {
            if (add(Kind::Hazard, c, 1.0f)) m_sightings.back().trap = true;
        }
        addHazard("trap", first, 0.0f);
    }
    for (DeathZone* zone : level.GetComponentsInChildren<DeathZone>()) {
        // Death zones become sightings to steer clear of, but get neither the trap flag nor a
        // hazard entry, so TrapClearance ignores them.
        for (engine::Collider* c : zone->gameObject()->GetComponents<engine::Collider>()) add(Kind::Hazard, c, 1.0f);
    }
    m_softCurrencyAvailable = m_keysAvailable = 0;
    for (Collectible* pickup : level.GetComponentsInChildren<Collectible>()) {
        const bool key = dynamic_cast<CollectibleKey*>(pickup) != nullptr;
        if (key) ++m_keysAvailable;
        if (dynamic_cast<CollectibleSoftCurrency*>(pickup)) m_softCurrencyAvailable += Level::SoftCurrencyGain(pickup->value());
        // A key weighs three times as much as any other pickup.
        const float value = key ? 3.0f : 1.0f;
        for (engine::Collider* c : triggersUnder(*pickup->gameObject())) add(Kind::Pickup, c, value, pickup);
    }
    for (BaseAnimal* animal : level.GetComponentsInChildren<BaseAnimal>()) {
        for (AnimalStackPart* part : animal->GetComponentsInChildren<AnimalStackPart>()) {
            // Each stack part is a sighting of its own, with its own weight, so parts of one
            // animal can vanish from the list one by one.
            add(Kind::Animal, part->collider.get(), part->inGameWeight, part);
        }
    }
    for (DestructibleBehavior* wall : level.GetComponentsInChildren<DestructibleBehavior>()) {
        const std::size_t first = m_sightings.size();
        for (engine::Collider* c : triggersUnder(*wall->gameObject())) add(Kind::Wall, c, wall->m_requiredTowerWeight);
        addHazard("wall", first, wall->m_requiredTowerWeight);
    }
    for (const glm::vec4& hole : track.m_holeRangeList) m_hazards.push_back({"hole", hole.x, hole.y, 0.0f});

    // Traps side by side (a gate of them) are one thing to get past.
    std::sort(m_hazards.begin(), m_hazards.end(), [](const Hazard& a, const Hazard& b) { return a.from < b.from; });
    std::vector<Hazard> merged;
    for (const Hazard& h : m_hazards) {
        // Only the last merged entry is compared, which relies on the sort above; a hole or wall
        // between two traps keeps them apart. Traps at 10 to 12 and 12.8 to 14 become 10 to 14,
        // while one starting at 15.5 stays separate.
        if (!merged.empty() && h.kind == "trap" && merged.back().kind == "trap" && h.from <= merged.back().to + 1.0f) {
            merged.back().to = std::max(merged.back().to, h.to);
        } else {
            merged.push_back(h);
        }
    }
    m_hazards = std::move(merged);
}

void TrackSight::Update(const PlayerController& runner) {
    if (!m_projection) return;
    const float d = runner.splineDist();
    // The floor keeps the speed divisions below finite when no time has passed.
    const float dt = std::max(1e-4f, engine::Time::deltaTime());
    for (Sighting& sight : m_sightings) {
        const engine::Collider* c = sight.collider.get();
        // Gone (picked up, taken into the tower, broken): nothing to look at any more.
        // A pickup's owner is its collectible, an animal's its stack part (see LookAround).
        const engine::Component* owner = sight.owner.get();
        const auto* pickup = sight.kind == Sighting::Kind::Pickup ? static_cast<const Collectible*>(owner) : nullptr;
        const auto* animal = sight.kind == Sighting::Kind::Animal ? static_cast<const AnimalStackPart*>(owner) : nullptr;
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy() || (pickup && pickup->collected()) ||
            (animal && animal->stackManager)) {
            // Dropping the collider retires the sighting for good, but its entry stays in the
            // list, so readers must check the collider before using the box.
            sight.collider.reset();
            continue;
        }
        // Movers are watched from the start, so their history covers a period when the runner
        // gets there; the rest only once near.
        if (sight.sMax < d - 5.0f || (sight.sMin > d + 60.0f && sight.period <= 0.0f)) continue;
        // The middle of the last known range tells the projection roughly where on the track to
        // look.
        const float hint = 0.5f * (sight.sMin + sight.sMax);
        float sMin = 1e30f, sMax = -1e30f, xMin = 1e30f, xMax = -1e30f, hMin = 1e30f, hMax = -1e30f;
        // A padded point stands for a sphere, so the pad widens the box equally in all three
        // directions.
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
            // Starting from 0, a steady 1 m/s reads as 0.3 after one frame and 0.51 after the
            // next. On the first look there is no earlier centre, so the speed stays 0.
            sight.velocityX = 0.7f * sight.velocityX + 0.3f * (centre - sight.lastCentreX) / dt;
            sight.velocityH = 0.7f * sight.velocityH + 0.3f * (centreH - sight.lastCentreH) / dt;
            const bool moved = std::fabs(centre - sight.lastCentreX) > 1e-4f || std::fabs(centreH - sight.lastCentreH) > 1e-4f;
            // Set once, and back by one frame, because the movement happened during the frame just
            // ended.
            if (moved && sight.movingSince < 0.0) sight.movingSince = engine::Time::time() - dt;
        }
        sight.lastCentreX = centre;
        sight.lastCentreH = centreH;
        if (!sight.seen) {
            // The swept range must start from a real box; growing it from the zero defaults would
            // wrongly take in the middle of the road.
            sight.sweptXMin = xMin, sight.sweptXMax = xMax, sight.sweptHMin = hMin, sight.sweptHMax = hMax;
        }
        sight.sweptXMin = std::min(sight.sweptXMin, xMin);
        sight.sweptXMax = std::max(sight.sweptXMax, xMax);
        sight.sweptHMin = std::min(sight.sweptHMin, hMin);
        sight.sweptHMax = std::max(sight.sweptHMax, hMax);
        if (sight.period > 0.0f) {
            const double now = engine::Time::time();
            sight.history.push_back({now, xMin, xMax, hMin, hMax});
            // One period plus 1.5 s is kept, more than RefinePeriod needs. Samples are in time
            // order, so the outdated ones sit together at the front and go in one erase.
            const double keep = now - sight.period - 1.5;
            std::size_t old = 0;
            while (old < sight.history.size() && sight.history[old].time < keep) ++old;
            if (old > 0) sight.history.erase(sight.history.begin(), sight.history.begin() + static_cast<std::ptrdiff_t>(old));
            // The search compares 19 lags over 20 frames, so it is left until the mover is within
            // 60 m.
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

float TrackSight::TrapClearance(const PlayerController& runner) const {
    const float d = runner.splineDist(), x = runner.posX(), r = runner.radius();
    // The runner is taken as a box of its radius and height, and never lower than the road
    // surface.
    const float bottom = std::max(0.0f, runner.posY()), top = bottom + runner.height();
    float closest = 1e30f;
    for (const Sighting& sight : m_sightings) {
        // An unseen sighting has no measured box yet, only its centre's distance, so it cannot be
        // used here.
        if (!sight.trap || !sight.seen || !sight.collider || sight.sMax < d - 5.0f || sight.sMin > d + 5.0f) continue;
        const float ds = Gap(d - r, d + r, sight.sMin, sight.sMax);
        const float dx = Gap(x - r, x + r, sight.xMin, sight.xMax);
        const float dh = Gap(bottom, top, sight.hMin, sight.hMax);
        // Gaps of 3 m along, 4 m across and 0 in height give 5 m; overlapping on all three axes
        // gives 0.
        closest = std::min(closest, std::sqrt(ds * ds + dx * dx + dh * dh));
    }
    return closest;
}

}  // namespace Quillo::Bot
