/*
 * Animates the popup's darkened background and its window. Awake records the authored background
 * colour, OnEnable resets both to their hidden state, and the show and hide routines tween them
 * from there. The two tweens are shared by both routines, so each kills the running ones before
 * starting its own.
 */
#include "game/ui/AInfoPopup.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

void AInfoPopup::Awake() {
    AClosablePopup::Awake();
    // Read before OnEnable sets the alpha to 0; read later, the tweens would aim at a transparent
    // background.
    if (m_modalImg) m_modalColor = m_modalImg->color();
}

void AInfoPopup::KillTweens() {
    m_modalTween.Kill();
    m_scaleTween.Kill();
}

void AInfoPopup::OnEnable() {
    // Hidden first, so the opening announcement finds the popup in its start state.
    KillTweens();
    if (m_modalImg) m_modalImg->SetColor({m_modalColor.r, m_modalColor.g, m_modalColor.b, 0.0f});
    if (m_mainContainerRectTfm) m_mainContainerRectTfm->transform()->SetLocalScale(glm::vec3(0.0f));
    AClosablePopup::OnEnable();
}

engine::Routine AInfoPopup::ShowPopupCR(float delay, bool instant) {
    (void)instant;
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    KillTweens();
    if (m_modalImg) m_modalTween = UI::UITweens::DOColor(m_modalImg.get(), m_modalColor, 0.5f);
    if (m_mainContainerRectTfm) {
        m_scaleTween = engine::Tweens::DOScale(m_mainContainerRectTfm->transform(), 1.0f, m_showDuration);
        if (m_showCurve.empty()) {
            m_scaleTween.SetEase(engine::Ease::OutBack);
        } else {
            // The ease holds its own copy of the curve, so it does not depend on the popup while
            // the tween runs.
            const engine::AnimationCurve curve = m_showCurve;
            m_scaleTween.SetEase([curve](float t) { return curve.Evaluate(t); });
        }
    }
    if (m_openPS) {
        // Stopped first so that a reopened popup starts the effect afresh.
        m_openPS->Stop(true, true);
        m_openPS->Play();
    }
    // Clicks are accepted as soon as the tweens start, not when they end.
    SetCanClick(true);
}

engine::Routine AInfoPopup::HidePopupCR(float delay, bool instant) {
    (void)instant;
    // Blocked before the delay, so no button answers while the popup waits to hide.
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    KillTweens();
    // The background keeps its colour: the next screen takes over the darkness.
    if (m_modalImg) m_modalTween = UI::UITweens::DOColor(m_modalImg.get(), m_modalColor, m_hideDuration);
    if (m_mainContainerRectTfm) {
        m_scaleTween = engine::Tweens::DOScale(m_mainContainerRectTfm->transform(), 0.0f, m_hideDuration)
                           .SetEase(engine::Ease::InQuad);
    }
    // OnHideFinished must come after the wait, or the popup would be reported hidden while its
    // window is still shrinking.
    co_await m_hideDurationWFS;
    OnHideFinished();
}

}  // namespace Quillo
