#pragma once
// A closable popup drawn as a darkened background and a window that scales in along an authored
// curve (and out with InQuad).
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/ui/AClosablePopup.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Quillo {

class AInfoPopup : public UI::AClosablePopup {
public:
    engine::Ref<engine::ui::Image> m_modalImg;
    engine::Ref<engine::ui::RectTransform> m_mainContainerRectTfm;
    engine::AnimationCurve m_showCurve;  // ease of the window's scale; OutBack when empty
    engine::Ref<engine::ParticleSystem> m_openPS;  // optional

    void Awake() override;
    void OnEnable() override;

protected:
    engine::Routine ShowPopupCR(float delay, bool instant) override;
    engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    void KillTweens();

    engine::Color m_modalColor{0.0f, 0.0f, 0.0f, 0.6f};
    engine::Tween m_modalTween;
    engine::Tween m_scaleTween;
};

}  // namespace Quillo
