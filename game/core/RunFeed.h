#pragma once
// What feeds the run's heads-up displays, decided in one place: a coin picked up counts run currency
// (the amount the level adds), an animal joining the tower during the run and a wall broken are each
// one versus point and one step on the fever gauge. The game panel subscribes to the events (and
// polls the level's progression each frame).
#include "engine/core/Event.h"

namespace Quillo {

class RunFeed {
public:
    // Run currency gained (after the configuration's per-pickup gain).
    static inline engine::Event<int> onCurrencyGain;
    // One fever gain.
    static inline engine::Event<> onFeverGain;
    // The fever started (true) or ended (false): the fever gauge times it and raises it, the runner's
    // look follows.
    static inline engine::Event<bool> OnFeverStatusChangeAction;
    // One versus point for the player.
    static inline engine::Event<> onPlayerScore;

    // An animal joined the tower during the run or a wall broke.
    static void PlayerScored() {
        onPlayerScore.Raise();
        onFeverGain.Raise();
    }
};

}  // namespace Quillo
