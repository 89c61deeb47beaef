#pragma once
// A bot that plays the way a player does: it steers only by dragging a finger on the gameplay slide
// area. Each frame it looks ahead along the track and picks the lateral lane that stays on the walkable
// road, clear of blocks it cannot climb and centred over holes, clear of traps (where moving ones will
// be when it gets there), through coins, keys and animals (the animals most when the tower is too light
// for the next weight wall), then drags toward it. It starts a run the way a player does on a home
// screen that starts by a slide: a sideways slide on the road, its finger then steering on (a home
// screen's PLAY button is pressed by the screen pilot). It plays every run it sees start and keeps a
// record of each.
//
//   engine::GameObject::Create("AutoPlayer")->AddComponent<Quillo::AutoPlayer>();
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class TrackProjection;

namespace engine {
class Collider;
}

namespace Quillo::InputControllers {
class SlideArea;
}

namespace Quillo {

class AnimalStackManager;
class Level;
class LevelGenerationManager;
class PlayerController;

class AutoPlayer : public engine::Component {
public:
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
    };

    // Finger id of the bot's drags, apart from the mouse and real fingers.
    static constexpr int kPointerId = 4242;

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

    // Something on the track the bot steers by, as a box in track terms (distance along, offset to
    // the right, height above the road) that it keeps up to date while it is near.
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
        // When it was first seen to move: a mover waits a random moment before its first swing, and
        // the still wait does not repeat.
        double movingSince = -1;
        // The period as watched: chained swings drift a little from their nominal period.
        float periodSeen = 0;
        std::vector<Past> history;
        bool seen = false;
        // Hazard, Pickup: how much it matters; Animal: its weight; Wall: the weight it needs.
        float value = 0;
    };

    // The lateral offset the bot wants the runner at, from the track ahead (positive to the right).
    static float ChooseLane(const PlayerController& runner, const LevelGenerationManager& track, float currentTarget,
                            const std::vector<Sighting>& sightings = {}, const AnimalStackManager* stack = nullptr);
    const std::vector<Sighting>& sightings() const { return m_sightings; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BeginRun(Level* level, int levelIndex);
    void OnLevelEnd(bool isWin);
    void OnRevive();
    void Steer(PlayerController& runner, const LevelGenerationManager& track);
    // Where a finger would land on the slide area; none while something covers it.
    static std::optional<glm::vec2> PressPoint(const InputControllers::SlideArea& area, glm::vec2 screen);
    float RandomLane(const PlayerController& runner, const LevelGenerationManager& track);
    void LookAround(Level& level, const LevelGenerationManager& track);
    void UpdateSightings(const PlayerController& runner);
    void Press(glm::vec2 position);
    void Release();

    engine::Ref<Level> m_lastStarted;
    bool m_inRun = false;
    bool m_revived = false;  // the run under way was revived: its record is the last one
    bool m_startSlide = false;  // the starting slide is under way
    bool m_startSlideOnArea = false;  // and its finger is on the road's slide area
    float m_readyTime = 0;
    double m_runStart = 0;
    int m_runLevelIndex = -1;
    std::vector<Run> m_runs;

    bool m_pressed = false;
    glm::vec2 m_pointer{0.0f};
    float m_unsentPixels = 0;  // movement held back until it can start a drag
    float m_largestTowerWeight = 0;
    std::mt19937 m_random{1};
    std::vector<Sighting> m_sightings;
    std::shared_ptr<TrackProjection> m_projection;
    engine::Ref<Level> m_lookedAt;
    int m_softCurrencyAvailable = 0;
    int m_keysAvailable = 0;
    float m_randomLane = 0;
    double m_randomLaneUntil = -1;
};

}  // namespace Quillo
