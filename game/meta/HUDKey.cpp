/*
 * Shows or hides one key icon by scale, instantly or with a one-second tween, and remembers which
 * state was asked for.
 */
#include "game/meta/HUDKey.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Quillo {

void HUDKey::ResetAll() {
    m_scaleTween.Kill();
    m_visible = false;
    if (m_keyImg) m_keyImg->transform()->SetLocalScale(glm::vec3(0.0f));
    if (m_showPS) m_showPS->Stop(true, true);
}

void HUDKey::SetVisible(bool visible, bool instant) {
    // Recorded before the image check, so visible() reports the request even when no image is set.
    m_visible = visible;
    engine::ui::RectTransform* key = m_keyImg.get();
    if (!key) return;
    m_scaleTween.Kill();
    if (instant) {
        key->transform()->SetLocalScale(glm::vec3(visible ? 1.0f : 0.0f));
        return;
    }
    if (!visible) {
        m_scaleTween = engine::Tweens::DOScale(key->transform(), 0.0f, 1.0f).SetEase(engine::Ease::Linear);
        return;
    }
    // The sparkle belongs to the animated appearance alone; instant changes and hiding have
    // returned by now.
    if (m_showPS) m_showPS->Play();
    m_scaleTween = engine::Tweens::DOScale(key->transform(), 1.0f, 1.0f);
    if (m_keyCurve.empty()) {
        m_scaleTween.SetEase(engine::Ease::OutBack);
    } else {
        const engine::AnimationCurve curve = m_keyCurve;
        m_scaleTween.SetEase(engine::EaseCurve([curve](float t) { return curve.Evaluate(t); }));
    }
}

}  // namespace Quillo
