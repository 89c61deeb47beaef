#pragma once
// One-shot haptic feedback. Without a vibration device the calls are counted and do nothing;
// the platform layer installs a backend (gamepad rumble) when it has one.
#include <array>
#include <functional>

namespace engine {

enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
    Count
};

class Haptics {
public:
    static Haptics& Get();

    void SetHapticsActive(bool active) { m_active = active; }
    bool hapticsActive() const { return m_active; }
    // Plays the feedback when haptics are on; returns whether it was played.
    bool Play(HapticTypes type);

    int playedCount(HapticTypes type) const { return m_counts[static_cast<int>(type)]; }
    int totalPlayed() const;
    void ResetCounts() { m_counts.fill(0); }

    using Backend = std::function<void(HapticTypes)>;
    void SetBackend(Backend backend) { m_backend = std::move(backend); }

private:
    bool m_active = true;
    std::array<int, static_cast<int>(HapticTypes::Count)> m_counts{};
    Backend m_backend;
};

}  // namespace engine
