#pragma once
// What feeds the run's heads-up displays, decided in one place: a coin picked up counts run currency
// (the amount the level adds), an animal joining the tower during the run and a wall broken are each
// one versus point and one step on the fever gauge, and the progress bar follows the
// runner's distance along the track up to the finisher. The game panel subscribes to the events and
// polls Progression each frame.
#include "engine/core/Event.h"

namespace Quillo {

class RunnerLevel;

class RunFeed {
public:
    // Run currency gained (after the configuration's per-pickup gain).
    static inline engine::Event<int> onCurrencyGain;
    // One fever gain.
    static inline engine::Event<> onFeverGain;
    // One versus point for the player.
    static inline engine::Event<> onPlayerScore;

    // An animal joined the tower during the run or a wall broke.
    static void PlayerScored() {
        onPlayerScore.Raise();
        onFeverGain.Raise();
    }

    // 0 at the start line, 1 where the finisher begins; 0 without a level or a track.
    static float Progression(const RunnerLevel& level);
};

}  // namespace Quillo
