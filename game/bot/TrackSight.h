#pragma once
// What the bot sees of a level: everything on the track it steers by, as boxes in track terms
// (distance along, offset to the right, height above the road) kept up to date while they are near,
// with the motion of the movers remembered over a period; and the hazards in the runner's way, as
// the level check counts them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class TrackProjection;

namespace engine {
class Collider;
class Component;
class Transform;
}  // namespace engine

namespace Quillo {

class Level;
class LevelGenerationManager;
class PlayerController;

namespace Bot {

struct Sighting {
    enum class Kind { Hazard, Pickup, Animal, Wall };
    Kind kind = Kind::Hazard;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Component> owner;  // the pickup or animal, while it is still on the track
    float sMin = 0, sMax = 0, xMin = 0, xMax = 0, hMin = 0, hMax = 0;
    // Sideways and upward speed of the box's centre, for movers; and where it was the frame before.
    float velocityX = 0, velocityH = 0;
    float lastCentreX = 0, lastCentreH = 0;
    // Everywhere a mover has been seen so far, across and up.
    float sweptXMin = 0, sweptXMax = 0, sweptHMin = 0, sweptHMax = 0;
    // A mover repeats itself every `period` seconds (0: it does not move by itself): where it
    // will be is where it was one period earlier. The boxes of the last period and a bit, by time.
    struct Past {
        double time;
        float xMin, xMax, hMin, hMax;
    };
    float period = 0;
    // Its way back retraces its way there (TrapMover::swingsBack): before a whole period has been
    // watched, where it will be is the mirror of where it was about its last turn.
    bool swingsBack = false;
    // When it was first seen to move: a mover waits a random moment before its first swing, and
    // the still wait does not repeat.
    double movingSince = -1;
    // The period as watched: chained swings drift a little from their nominal period.
    float periodSeen = 0;
    std::vector<Past> history;
    bool seen = false;
    // Part of a trap (not a death zone): what the runner's clearance is measured to.
    bool trap = false;
    // Hazard, Pickup: how much it matters; Animal: its weight; Wall: the weight it needs.
    float value = 0;
};

// Something in the runner's way that a run can end at: one trap (all its parts), a hole in the
// road, a weight wall. Distances are along the track.
struct Hazard {
    std::string kind;  // "trap", "hole" or "wall"
    float from = 0, to = 0;
    float needed = 0;  // a wall's weight
};

class TrackSight {
public:
    // Looks the level over once its track is built: what is on it, and where.
    void LookAround(Level& level, const LevelGenerationManager& track);
    // Brings the boxes near the runner, and every mover's, up to date.
    void Update(const PlayerController& runner);
    bool lookedAt(const Level* level) const { return level && level == m_lookedAt.get(); }

    const std::vector<Sighting>& sightings() const { return m_sightings; }
    // In track order, a row of traps side by side counted once.
    const std::vector<Hazard>& hazards() const { return m_hazards; }
    int softCurrencyAvailable() const { return m_softCurrencyAvailable; }
    int keysAvailable() const { return m_keysAvailable; }
    // Metres between the runner's body and the nearest trap box in sight (a large number when
    // none is near).
    float TrapClearance(const PlayerController& runner) const;

private:
    std::vector<Sighting> m_sightings;
    std::vector<Hazard> m_hazards;
    std::shared_ptr<TrackProjection> m_projection;
    engine::Ref<Level> m_lookedAt;
    int m_softCurrencyAvailable = 0;
    int m_keysAvailable = 0;
};

// How often the motion of what moves `part` repeats, asked of the mover nearest above it that
// sweeps it about; a mover that only spins counts when nothing sweeps. 0 for still parts. With
// `swingsBack`, also whether that mover retraces its way back.
float MotionPeriod(const engine::Transform* part, bool* swingsBack = nullptr);

}  // namespace Bot
}  // namespace Quillo
