#pragma once
// The frame clock. The frame loop writes it; everything else reads it.
#include <cstdint>

namespace engine {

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

    static void Reset() { s = TimeState{}; }
    static TimeState& state() { return s; }

private:
    static inline TimeState s{};
};

}  // namespace engine
