/*
 * Tracks pointer and interactable state for a control and shows it as a tint on a target graphic.
 * Pointer events and Update go through EvaluateState, which starts a transition only when the
 * computed state differs; setters of the look reapply the current state at once. Update also
 * advances the running fade, in unscaled time.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

const Color& ColorBlock::For(SelectionState s) const {
    switch (s) {
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Disabled: return disabledColor;
        case SelectionState::Normal:
        default: return normalColor;
    }
}

void Selectable::SetInteractable(bool v) {
    if (v == m_interactable) return;
    m_interactable = v;
    // While inactive only the flag changes; OnEnable computes the state from it later.
    if (isActiveAndEnabled()) EvaluateState(false);
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::Effective(gameObject()).interactable; }

void Selectable::SetTransition(Transition t) {
    m_transition = t;
    // Calls the transition directly because the state itself is unchanged and EvaluateState would
    // return early.
    if (isActiveAndEnabled()) DoStateTransition(m_state, true);
}

void Selectable::SetColors(const ColorBlock& c) {
    m_colors = c;
    if (isActiveAndEnabled()) DoStateTransition(m_state, true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    m_targetGraphic = g;
    if (isActiveAndEnabled()) DoStateTransition(m_state, true);
}

void Selectable::Awake() {
    // A graphic assigned before Awake is kept.
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    m_state = ComputeState();
    DoStateTransition(m_state, true);
}

void Selectable::OnDisable() {
    // Clearing both flags keeps an old press or hover from showing at the next enable.
    m_pointerDown = false;
    m_pointerInside = false;
    m_state = SelectionState::Normal;
    DoStateTransition(m_state, true);
}

SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press shows only with the pointer inside: dragging out gives Normal, and coming back while
    // still held gives Pressed again.
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateState(bool instant) {
    const SelectionState s = ComputeState();
    // Update calls this each frame, so without the early return a fade would restart every time
    // and never finish.
    if (s == m_state) return;
    m_state = s;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = m_targetGraphic.get();
    if (!g) return;
    const Color want = m_transition == Transition::ColorTint ? m_colors.For(state) * m_colors.colorMultiplier : Color(1.0f);
    if (instant || m_colors.fadeDuration <= 0.0f || m_transition == Transition::None) {
        g->SetTint(want);
        // Zero means no fade is running, which also cancels one already under way.
        m_fadeDuration = 0;
        return;
    }
    // Starts from the tint shown now, so interrupting a fade causes no jump.
    m_fadeFrom = g->tint();
    m_fadeTo = want;
    m_fadeTime = 0;
    m_fadeDuration = m_colors.fadeDuration;
}

void Selectable::Update() {
    // Canvas groups can change interactability without telling anyone.
    EvaluateState(false);
    if (m_fadeDuration > 0.0f) {
        Graphic* g = m_targetGraphic.get();
        m_fadeTime += Time::unscaledDeltaTime();
        // With a duration of 0.1, t is 0.5 after 0.05 seconds, halfway between the two tints;
        // clamping makes the last step land on the target.
        const float t = Mathf::Clamp01(m_fadeTime / m_fadeDuration);
        if (g) g->SetTint(m_fadeFrom + (m_fadeTo - m_fadeFrom) * t);
        if (t >= 1.0f) m_fadeDuration = 0;
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    m_pointerDown = true;
    EvaluateState(false);
}
void Selectable::OnPointerUp(const PointerEventData&) {
    m_pointerDown = false;
    EvaluateState(false);
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    m_pointerInside = true;
    EvaluateState(false);
}
void Selectable::OnPointerExit(const PointerEventData&) {
    m_pointerInside = false;
    EvaluateState(false);
}

}  // namespace engine::ui
