#pragma once
// The scene's effects service: the full-screen fade curtain that screen changes hide behind, haptic
// feedback (the one place that calls the haptics service, with a rate limiter for effects that ask
// every frame), the confetti burst in front of the camera and camera shakes.
#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Template.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/core/Action.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}
namespace Quillo::Helpers {
class ScreenShakeHelper;
enum class ShakePreset;
}  // namespace Quillo::Helpers

namespace Quillo {

class FXManager : public Singleton<FXManager> {
public:
    // One-shot callbacks: each runs when the next fade of its kind completes, then is cleared.
    static inline Action<> onFadeInFinishedAction;
    static inline Action<> onFadeOutFinishedAction;

    // Authored.
    engine::Template m_confettiPSTemplate;
    engine::Ref<engine::ui::Image> m_fadeImg;
    // [0] the curtain's clear colour, [1] its covering colour.
    std::array<engine::Color, 2> m_fadeColors{engine::Color(0.0f, 0.0f, 0.0f, 0.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
    engine::Ref<Helpers::ScreenShakeHelper> m_screenShakeHelper;

    // Shows the curtain and covers the screen over the configured fade duration, after `delay`.
    void FadeIn(float delay = 0);
    // Uncovers the screen, then hides the curtain.
    void FadeOut();
    bool isFading() const;
    // Shakes the view through the camera's shake helper (found in the scene on first use when the
    // scene did not wire it in).
    void ShakeScreen(Helpers::ShakePreset shakePreset);
    // The same from anywhere: does nothing while the scene has no effects manager.
    static void Shake(Helpers::ShakePreset preset);

    // Haptic feedback, when the player's vibration setting is on. Works without an instance.
    static void LaunchVibration(engine::HapticTypes p_types);
    // For effects that ask every frame (or every fixed step): one pulse per tick of accumulated
    // time; after a quiet spell of the reset time the next request pulses at once.
    void LaunchVibrationOnUpdate(engine::HapticTypes p_types);
    void LaunchVibrationOnFixedUpdate(engine::HapticTypes p_types);
    float currentVibrationSpamTime() const { return m_currentVibrationSpamTime; }
    float currentVibrationResetTimer() const { return m_currentVibrationResetTimer; }

    // Shakes, flashes and punches are motion the player may ask to be spared (the reduced-motion
    // setting): camera shakes ask here, tween punches and shakes follow the same setting in the
    // tween layer.
    static bool MotionEffectsAllowed();

    // The confetti burst, as a child of the main camera; null without a template or camera.
    engine::GameObject* SpawnConffetiOnCameraPos();
    // The end of a level as the player feels it: a success or failure pulse, confetti on a win.
    void OnLevelEnd(bool isWin);

    void Awake() override;
    void OnDestroy() override;

private:
    static float FadeDuration();
    void RateLimitedVibration(engine::HapticTypes type, float deltaTime);
    engine::Routine VibrationResetRoutine();

    engine::Tween m_fadeTween;
    engine::Subscriptions m_subscriptions;
    float m_currentVibrationSpamTime = 0;
    float m_currentVibrationResetTimer = 0;
};

}  // namespace Quillo
