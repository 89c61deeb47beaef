#pragma once
// The runner game's level: its theme tag and the finisher event. The track, runner and scenery
// builders hang off it as they are added.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Level.h"
#include "game/presentation/ThemeProfile.h"

namespace Quillo {

class LevelInfo;
class LevelGenerationManager;

class RunnerLevel : public Level {
public:
    static inline engine::Event<> onReachFinisher;

    Theme theme = Theme::City;
    bool generateProceduralEnviro = true;
    std::shared_ptr<const LevelInfo> currentLevelInfo;
    engine::Ref<LevelGenerationManager> levelGenerationManager;

    void Start() override;
    void StartGame() override;
    void StartFinisher() override;
};

}  // namespace Quillo
