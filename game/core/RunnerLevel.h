#pragma once
// The runner game's level: its theme tag and the finisher event. The track, runner and scenery
// builders hang off it as they are added.
#include "engine/core/Event.h"
#include "game/core/Level.h"
#include "game/presentation/ThemeProfile.h"

namespace Quillo {

class RunnerLevel : public Level {
public:
    static inline engine::Event<> onReachFinisher;

    Theme theme = Theme::City;
    bool generateProceduralEnviro = true;

    void StartFinisher() override;
};

}  // namespace Quillo
