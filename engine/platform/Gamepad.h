#pragma once
// Connected gamepads: opens them as they arrive, closes them as they go, and plays haptic
// feedback as rumble. While at least one pad is open it is the haptics backend; without one the
// haptics service stays the counted no-op.
#include <memory>

#include "engine/services/Haptics.h"

namespace engine {

// Motor strengths 0..1 and duration of one feedback type.
struct RumbleStrength {
    float lowFrequency = 0;
    float highFrequency = 0;
    unsigned durationMs = 0;
};

class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Device indices and instance ids as SDL reports them in device events.
    void OnDeviceAdded(int deviceIndex, bool asController);
    void OnDeviceRemoved(int instanceId);
    // Opens every pad already present (those plugged in before the pump started).
    void OpenPresent();
    void CloseAll();

    int count() const;
    bool IsController(int instanceId) const;   // opened through the controller mapping
    bool IsRawJoystick(int instanceId) const;  // a joystick without a mapping (axes 0/1, buttons 0/1)

    // Rumbles every open pad; false when none is open or none accepted it.
    bool Rumble(HapticTypes type);
    static RumbleStrength StrengthFor(HapticTypes type);

private:
    void UpdateHapticsBackend();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
