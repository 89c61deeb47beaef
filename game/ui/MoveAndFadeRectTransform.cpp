/*
 * Shows or hides a block by running a move tween and a fade tween side by side, each used only if
 * it is set up. Both take their target from the same flag, and a new call replaces whatever the
 * last one started.
 */
#include "game/ui/MoveAndFadeRectTransform.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

void MoveAndFadeRectTransform::Awake() { InitPoses(); }

engine::ui::RectTransform* MoveAndFadeRectTransform::Rect() {
    if (!m_rectTfm) m_rectTfm = GetComponent<engine::ui::RectTransform>();
    return m_rectTfm.get();
}

void MoveAndFadeRectTransform::InitPoses() {
    // The authored position is read once, before any move, whichever call comes first.
    if (m_posesReady) return;
    engine::ui::RectTransform* rect = Rect();
    if (!rect) return;
    const glm::vec2 shown = rect->anchoredPosition();
    // With an authored position of (0, 100) and an offset of (0, -300), the hidden pose is (0,
    // -200).
    m_posesArray = {shown + m_HideOffset, shown};
    m_posesReady = true;
}

void MoveAndFadeRectTransform::SetVisible(bool visible, bool instant) {
    InitPoses();
    m_isVisible = visible;
    // Both are stopped first, even for an instant call, or an older tween would go on writing over
    // the new pose or alpha.
    m_moveTween.Kill();
    m_fadeTween.Kill();
    if (engine::ui::CanvasGroup* group = m_canvasGroup.get()) {
        const float alpha = visible ? 1.0f : 0.0f;
        if (instant) {
            group->SetAlpha(alpha);
        } else {
            engine::Ref<MoveAndFadeRectTransform> self(this);
            m_fadeTween = UI::UITweens::DOFade(group, alpha, m_duration)
                              .SetEase(engine::Ease::Linear)
                              .OnComplete([self] {
                                  // Only an animated fade gets here: instant calls and blocks
                                  // without a canvas group never invoke the action.
                                  if (self) self->onTweenFinishAction.Invoke();
                              });
        }
    }
    engine::ui::RectTransform* rect = Rect();
    if (UseMoveTween() && rect) {
        const glm::vec2 target = m_posesArray[visible ? 1 : 0];
        if (instant) {
            rect->SetAnchoredPosition(target);
        } else {
            m_moveTween = UI::UITweens::DOAnchorPos(rect, target, m_duration).SetEase(m_easeType);
        }
    }
}

}  // namespace Quillo
