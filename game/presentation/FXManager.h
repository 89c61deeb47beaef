#pragma once
// The scene's effects service: the full-screen fade curtain that screen changes hide behind, and
// the camera shake (the haptics and confetti services join it later).
#include <array>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/ui/Action.h"

namespace engine::ui {
class Image;
}

namespace Quillo {

namespace Helpers {
class ScreenShakeHelper;
enum class ShakePreset;
}  // namespace Helpers

class FXManager : public Singleton<FXManager> {
public:
    // One-shot callbacks: each runs when the next fade of its kind completes, then is cleared.
    static inline Action<> onFadeInFinishedAction;
    static inline Action<> onFadeOutFinishedAction;

    // Authored.
    engine::Ref<engine::ui::Image> m_fadeImg;
    // [0] the curtain's clear colour, [1] its covering colour.
    std::array<engine::Color, 2> m_fadeColors{engine::Color(0.0f, 0.0f, 0.0f, 0.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};

    // Shows the curtain and covers the screen over the configured fade duration, after `delay`.
    void FadeIn(float delay = 0);
    // Uncovers the screen, then hides the curtain.
    void FadeOut();
    bool isFading() const;
    // Shakes the view through the real camera's shake helper (found in the scene on first use).
    void ShakeScreen(Helpers::ShakePreset preset);
    // The same from anywhere: does nothing while the scene has no effects manager.
    static void Shake(Helpers::ShakePreset preset);

    void Awake() override;
    void OnDestroy() override;

private:
    static float FadeDuration();
    engine::Tween m_fadeTween;
    engine::Ref<Helpers::ScreenShakeHelper> m_screenShake;
};

}  // namespace Quillo
