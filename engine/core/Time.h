#pragma once
// The frame clock. The frame loop writes it; everything else reads it.
#include <cstdint>

namespace engine {

// Who holds game time still: the player's pause screen, the application losing the screen
// (minimised, in the background). Game time runs again once every holder has let go.
enum class PauseSource : unsigned { Player = 1u << 0, Application = 1u << 1 };

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double realtime = 0;
    std::uint64_t frameCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;
    int vSyncCount = 0;
    unsigned pauseHolds = 0;  // PauseSource bits
};

class Time {
public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float v) { s.fixedDeltaTime = v > 0 ? v : s.fixedDeltaTime; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float v) { s.timeScale = v < 0 ? 0 : v; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    // Game time: sums of scaled frame times (in a fixed step, the time of that step).
    static double time() { return s.inFixedTimeStep ? s.fixedTime : s.time; }
    static double fixedTime() { return s.fixedTime; }
    static double unscaledTime() { return s.unscaledTime; }
    // Seconds since the application started; virtual in headless runs (exactly 1/60 s a frame).
    static double realtimeSinceStartup() { return s.realtime; }
    static std::uint64_t frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedTimeStep; }
    static int targetFrameRate() { return s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
    static int vSyncCount() { return s.vSyncCount; }
    static void SetVSyncCount(int n) { s.vSyncCount = n; }

    // The game's pause. While any source holds it, a frame advances no game time: no fixed steps
    // (physics, triggers), deltaTime 0, game-time waits and scaled tweens stand still. Real time
    // goes on, so a pause screen animates with unscaled tweens and real-time waits. The time scale
    // is left alone and applies again on resume.
    static void SetGamePaused(PauseSource source, bool paused) {
        const unsigned bit = static_cast<unsigned>(source);
        s.pauseHolds = paused ? (s.pauseHolds | bit) : (s.pauseHolds & ~bit);
    }
    static bool gamePaused() { return s.pauseHolds != 0; }
    static bool gamePausedBy(PauseSource source) { return (s.pauseHolds & static_cast<unsigned>(source)) != 0; }

    static void Reset() { s = TimeState{}; }
    static TimeState& state() { return s; }

private:
    static inline TimeState s{};
};

}  // namespace engine
