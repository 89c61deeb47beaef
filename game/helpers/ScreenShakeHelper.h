#pragma once
// Shakes the view through the noise channel of whichever virtual camera the brain on this object
// shows. A weaker shake never interrupts a stronger one; a stronger one replaces it.
//
//   shake->Shake(ShakePreset::Hard);            // eased from gain 3 to 0 over 0.5 s
//   shake->Shake(1.0f, 0.2f, 3.0f);             // stepped: gain 1 for 0.2 s, then rest
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CameraBrain;
class GameObject;
class NoiseSettings;
class VirtualCamera;
struct NoiseChannel;
}  // namespace engine

namespace Quillo::Helpers {

enum class ShakePreset { Light = 0, Subtle = 1, Hard = 2, Explosion = 3 };

class ScreenShakeHelper : public engine::Component {
public:
    // A virtual camera's noise channel, reached through the camera so that it reads as absent once
    // the camera (or its channel) is gone.
    class NoiseChannelRef {
    public:
        NoiseChannelRef() = default;
        explicit NoiseChannelRef(engine::VirtualCamera* camera);
        engine::NoiseChannel* get() const;
        engine::NoiseChannel* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
        friend bool operator==(const NoiseChannelRef& a, const NoiseChannelRef& b) { return a.get() == b.get(); }

    private:
        engine::Ref<engine::VirtualCamera> m_camera;
    };

    struct ShakeCamera {
        engine::Ref<engine::GameObject> virtualCameraObject;
        NoiseChannelRef noiseChannel;
        engine::Subscription destroyed;  // to the object's destruction notifier; dies with the record
    };

    // Authored.
    std::shared_ptr<const engine::NoiseSettings> m_noiseProfile;
    float m_masterGain = 1.0f;

    // Gain, duration (s), ease and noise frequency of a preset. No ease (the "Unset" ease) means a
    // stepped shake. Values outside the enumeration read as gain 1 for 1 s at frequency 1, stepped.
    static void ReadPreset(ShakePreset preset, float& gain, float& duration, std::optional<engine::Ease>& ease,
                           float& frequency);

    void Shake(ShakePreset preset);
    void Shake(ShakePreset preset, float overrideGain);
    // Stepped: gain held for `duration` seconds of game time, then rest.
    void Shake(float gain, float duration, float frequency);
    // Eased: gain tweened to 0 over `duration`.
    void Shake(float gain, float duration, engine::Ease ease, float frequency);
    // Stops the running shake and puts the channel at rest (amplitude 0, frequency 1).
    void CancelShake();
    void ClearCameraList();

    engine::NoiseChannel* CurrentNoiseChannel() const { return m_currentNoiseChannel.get(); }
    const std::vector<ShakeCamera>& cameraSetupList() const { return m_cameraSetupList; }

    void Awake() override;

private:
    void OnCameraActivated(engine::VirtualCamera* camera);
    void RemoveCamera(const engine::GameObject* object);
    // Applies the weaker-never-interrupts rule, cancels what runs and returns the channel to shake
    // (null: the request is dropped).
    engine::NoiseChannel* BeginShake(float totalGain);
    engine::Routine SteppedShake(float duration);
    void SelectCamera(engine::VirtualCamera& camera);

    engine::Ref<engine::CameraBrain> m_brain;
    std::vector<ShakeCamera> m_cameraSetupList;
    NoiseChannelRef m_currentNoiseChannel;
    engine::RoutineHandle m_currentShakeRoutine;
    engine::Tween m_currentShakeTween;
    // The channel the running shake writes to: a camera change mid-shake still brings it to rest.
    NoiseChannelRef m_shakenChannel;
    float m_tweenedGain = 0.0f;
};

}  // namespace Quillo::Helpers
