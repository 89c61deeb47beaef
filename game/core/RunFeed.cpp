/*
 * Turns the runner's distance along the spline into a 0 to 1 share of the track length.
 */
#include "game/core/RunFeed.h"

#include <algorithm>

#include "game/core/RunnerLevel.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/PlayerController.h"

namespace Quillo {

float RunFeed::Progression(const RunnerLevel& level) {
    const PlayerController* runner = level.player();
    const LevelGenerationManager* track = level.levelGenerationManager.get();
    // A zero length would divide by zero; 50 of 200 gives 0.25.
    if (!runner || !track || track->m_lastPositionZ <= 0.0f) return 0.0f;
    return std::clamp(runner->splineDist() / track->m_lastPositionZ, 0.0f, 1.0f);
}

}  // namespace Quillo
