#pragma once
// A bot that plays the way a player does: it steers only by dragging a finger on the gameplay slide
// area. Each frame it looks ahead along the track (TrackSight), picks the lane to be in (ChooseLane)
// and drags toward it (BotFinger). It starts a run the way a player does on a home screen that
// starts by a slide: a sideways slide on the road, its finger then steering on (a home screen's PLAY
// button is pressed by the screen pilot). It plays every run it sees start and keeps a record of
// each, with the margins it had: how near it came to traps, how much heavier than each wall its
// tower was, how often it corrected its course.
//
//   engine::GameObject::Create("AutoPlayer")->AddComponent<Quillo::AutoPlayer>();
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/bot/BotFinger.h"
#include "game/bot/LanePlanner.h"
#include "game/bot/TrackSight.h"

namespace Quillo {

class AnimalStackManager;
class Level;
class LevelGenerationManager;
class PlayerController;

class AutoPlayer : public engine::Component {
public:
    using Sighting = Bot::Sighting;

    // A weight wall as the runner met it.
    struct WallPass {
        float at = 0;      // track distance
        float needed = 0;  // the weight it asks for
        float tower = -1;  // the tower's weight on arrival (-1: not reached)
    };

    struct Run {
        int levelIndex = -1;
        bool won = false;
        float seconds = 0;  // game time from the start of the run to its end
        float largestTowerWeight = 0;
        int softCurrencyCollected = 0;
        int keysCollected = 0;
        // What the level held for the taking, counted as the level counts it.
        int softCurrencyAvailable = 0;
        int keysAvailable = 0;
        // Track distance where the run ended, and how: "finish", "wall" (the tower was too light),
        // "fell" or "hit" (a trap or a death zone).
        float distance = 0;
        std::string end;
        // Revives that carried the run on after a loss (the record then covers the whole run).
        int revives = 0;
        // How the end screens were left, as the screen pilot noted it ("noThanks", "retry", ...);
        // empty when nobody noted it.
        std::string exit;
        // The margins: what stood in the way, the runner's smallest clearance to a trap in metres
        // (-1 when none came near), each wall met, and the steering strokes made (a drag in a new
        // direction, or after a pause).
        std::vector<Bot::Hazard> hazards;
        float closestTrap = -1;
        std::vector<WallPass> walls;
        int corrections = 0;
    };

    static constexpr int kPointerId = Bot::BotFinger::kPointerId;

    // Seconds a loaded level waits before the bot slides to start it (and between tries).
    float startDelay = 0.5f;
    // When the slide is not answered, start the run directly, at once (the level check plays the
    // levels, not the screens, and its movers' starts are seeded for that moment).
    bool startIfUnanswered = false;

    // Largest change of the steering target per frame, in track units.
    float maxSteerPerFrame = 0.3f;
    // A careless player instead: it drags toward a random lane across the road, a new one every
    // fraction of a second, blind to what lies ahead. Levels must not be won that way.
    bool randomSteering = false;
    unsigned randomSeed = 1;

    const std::vector<Run>& runs() const { return m_runs; }
    // The heaviest the tower has been in the run under way.
    float largestTowerWeight() const { return m_largestTowerWeight; }
    int levelsWon() const;
    int levelsLost() const;
    // Raised when a run ends, after it is recorded (again after a revived run ends).
    engine::Event<const Run&> onRunEnd;
    // Notes how the last run's end screens were left.
    void NoteRunExit(std::string how);

    const std::vector<Sighting>& sightings() const { return m_sight.sightings(); }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BeginRun(Level* level, int levelIndex);
    void OnLevelEnd(bool isWin);
    void OnRevive();
    void Steer(PlayerController& runner, const LevelGenerationManager& track);
    void Measure(const PlayerController& runner);

    engine::Ref<Level> m_lastStarted;
    engine::Ref<AnimalStackManager> m_runStack;  // the run's tower, found once
    bool m_inRun = false;
    bool m_revived = false;  // the run under way was revived: its record is the last one
    bool m_startSlide = false;  // the starting slide is under way
    bool m_startSlideOnArea = false;  // and its finger is on the road's slide area
    float m_readyTime = 0;
    double m_runStart = 0;
    int m_runLevelIndex = -1;
    std::vector<Run> m_runs;
    float m_largestTowerWeight = 0;

    Bot::TrackSight m_sight;
    Bot::RandomSteering m_randomSteering;
    Bot::BotFinger m_finger;

    // The margins of the run under way.
    float m_closestTrap = 1e30f;
    std::vector<WallPass> m_walls;
    bool m_wallsListed = false;
    int m_corrections = 0;
    int m_strokeSide = 0;   // -1 left, 1 right, 0 none yet
    int m_stillFrames = 0;  // since the last drag
};

}  // namespace Quillo
