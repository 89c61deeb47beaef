#pragma once
// The runner game's level: its theme tag and the finisher event, the track builder, and the
// scenery: the environment generator, the decorations' root and the ground plane. It ties the run
// together, so it sits above the track, the elements and the runner it wires up.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Level.h"
#include "game/core/ThemeProfile.h"

class PlaneGenerator;

namespace Quillo {

class EnviroGenerator;
class GameManager;
class Environment;
class LevelInfo;
class LevelGenerationManager;
class PlayerController;

class RunnerLevel : public Level {
public:
    // The game manager's current level as a runner level (null without one, or for another kind).
    static RunnerLevel* Of(const GameManager& gm);
    static RunnerLevel* Current();

    Theme theme = Theme::City;
    bool generateProceduralEnviro = true;
    std::shared_ptr<const LevelInfo> currentLevelInfo;
    engine::Ref<LevelGenerationManager> levelGenerationManager;
    engine::Ref<EnviroGenerator> enviroGenerator;
    engine::Ref<Environment> environment;
    engine::Ref<PlaneGenerator> plane;
    // The runner of this level.
    engine::Ref<PlayerController> m_player;

    PlayerController* player() const { return m_player.get(); }
    IRunner* runner() const override;
    // 0 at the start line, 1 where the finisher begins; 0 without a runner or a track.
    float Progression() const;

    void Start() override;
    void StartGame() override;
    // A revive brings a killed runner back where it stopped (a tower lost at a wall only needs its
    // new mount, which the stack builds).
    void OnRevive() override;
    void StartFinisher() override;
    // A level whose record is missing, unreadable or empty, or whose patterns all failed to build,
    // has no road to run on: it would be "won" at once.
    bool playable() const override { return m_playable; }

private:
    bool m_playable = true;
};

}  // namespace Quillo
