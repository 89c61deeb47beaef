/*
 * Passes text on to a label and a value, skipping either reference when unset, and switches their
 * whole object on or off.
 */
#include "game/ui/UILabelledValue.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Quillo::UI {

void UILabelledValue::SetLabel(std::string_view text) {
    if (m_label) m_label->SetText(text);
}

void UILabelledValue::SetValue(std::string_view text) {
    if (m_value) m_value->SetText(text);
}

void UILabelledValue::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Quillo::UI
