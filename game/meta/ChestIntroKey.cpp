/*
 * Scales a key image and its back plate up from zero alongside a particle effect; ResetAll
 * restores the hidden state that Show grows from.
 */
#include "game/meta/ChestIntroKey.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::UI {

void ChestIntroKey::ResetAll() {
    // Both tweens stop before the scales are zeroed, since a running one would write its next
    // value over the zero.
    m_keyTween.Kill();
    m_backTween.Kill();
    gameObject()->SetActive(false);
    if (m_keyImg) m_keyImg->transform()->SetLocalScale(glm::vec3(0.0f));
    if (m_backKeyImg) m_backKeyImg->transform()->SetLocalScale(glm::vec3(0.0f));
    if (m_showPS) m_showPS->Stop(true);
}

void ChestIntroKey::Show() {
    gameObject()->SetActive(true);
    if (m_keyImg) {
        m_keyTween = engine::Tweens::DOScale(m_keyImg->transform(), 1.0f, 1.0f);
        if (m_keyCurve.empty()) {
            m_keyTween.SetEase(engine::Ease::OutBack);
        } else {
            // The ease callback owns a copy of the curve, so it never reads this component's
            // field.
            const engine::AnimationCurve curve = m_keyCurve;
            m_keyTween.SetEase([curve](float t) { return curve.Evaluate(t); });
        }
    }
    if (m_backKeyImg) m_backTween = engine::Tweens::DOScale(m_backKeyImg->transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
    if (m_showPS) m_showPS->Play();
}

}  // namespace Quillo::UI
