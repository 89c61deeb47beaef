/*
 * Animates the inner mark towards full size or zero while the dot is active in the hierarchy, and
 * otherwise sets the final scale directly, so that a disabled dot is not left half grown.
 */
#include "game/meta/PagePoint.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Quillo::Scene::MainScene::UI {

void PagePoint::SetIsCurrent(bool current) {
    m_current = current;
    // The old animation would write the same scale as the new one.
    m_tween.Pause();
    if (!m_currentMark) return;
    if (!gameObject()->activeInHierarchy()) {
        Snap();
        return;
    }
    m_tween = engine::Tweens::DOScale(m_currentMark->transform(), current ? 1.0f : 0.0f, kDuration);
}

void PagePoint::OnDisable() {
    m_tween.Pause();
    Snap();
}

void PagePoint::Snap() {
    if (m_currentMark) m_currentMark->transform()->SetLocalScale(glm::vec3(m_current ? 1.0f : 0.0f));
}

}  // namespace Quillo::Scene::MainScene::UI
