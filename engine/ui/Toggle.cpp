#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    UpdateGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
    m_graphic = g;
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::UpdateGraphic() {
    // Through the tint's alpha so the check mark keeps its own colour and enabled flag.
    if (Graphic* g = m_graphic.get()) {
        Color t = g->tint();
        t.a = m_isOn ? 1.0f : 0.0f;
        g->SetTint(t);
    }
}

}  // namespace engine::ui
