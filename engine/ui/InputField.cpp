/*
 * Keeps one line of text twice, as UTF-8 in m_text and as code points in m_chars, with a caret
 * that indexes the code points. Every text change goes through Assign, which updates both and
 * reports whether the text differs, leaving it to the caller to raise onValueChanged. Typing and
 * keys count only between OnSelect, which takes focus, and EndEdit, which gives it up; LateUpdate
 * places and blinks the caret from that state.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

// Cuts to the limit first, then replaces the code points before clamping the caret, so the caret
// is measured against the new length. The visuals are refreshed even when the text is unchanged.
bool InputField::Assign(std::vector<char32_t> cps) {
    if (m_characterLimit > 0 && cps.size() > static_cast<std::size_t>(m_characterLimit)) cps.resize(static_cast<std::size_t>(m_characterLimit));
    std::string text = Utf8::Encode(cps);
    m_chars = std::move(cps);
    m_caret = std::clamp(m_caret, 0, static_cast<int>(m_chars.size()));
    const bool changed = text != m_text;
    m_text = std::move(text);
    RefreshVisuals();
    return changed;
}

void InputField::SetText(std::string_view text) {
    if (Assign(Utf8::Decode(text))) onValueChanged.Raise(m_text);
}

void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Utf8::Decode(text)); }

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(limit, 0);
    // Assigning the current code points again applies a lower limit at once: "hello" with limit 3
    // becomes "hel".
    if (Assign(m_chars)) onValueChanged.Raise(m_text);
}

void InputField::SetTextComponent(Text* t) {
    m_textComponent = t;
    if (t) {
        // Typed angle brackets are text, and one line scrolls no further than its rectangle.
        t->SetSupportRichText(false);
        t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    }
    RefreshVisuals();
}

void InputField::SetPlaceholder(Graphic* g) {
    m_placeholder = g;
    RefreshVisuals();
}

void InputField::SetCaretPosition(int pos) {
    m_caret = std::clamp(pos, 0, static_cast<int>(m_chars.size()));
    // Restarting the blink shows the caret at once after a move.
    m_blinkStart = Time::unscaledTime();
}

void InputField::RefreshVisuals() {
    if (Text* t = m_textComponent.get()) t->SetText(m_text);
    if (Graphic* p = m_placeholder.get()) p->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem::Get().SetSelectedGameObject(gameObject());
    // Selecting may already have focused the field through OnSelect; this covers the case where it
    // did not.
    if (!m_focused) OnSelect();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Focus ends before the selection is cleared, so an OnDeselect that follows does nothing and
    // onEndEdit is raised once. The selection is left alone if a handler has already moved it.
    EndEdit(true);
    EventSystem& es = EventSystem::Get();
    if (es.selectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
}

void InputField::EndEdit(bool raise) {
    m_focused = false;
    if (Graphic* c = m_caretGraphic.get()) c->SetEnabled(false);
    if (raise) onEndEdit.Raise(m_text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (m_focused) {
        // Disabling ends the edit without raising onEndEdit.
        EndEdit(false);
        EventSystem& es = EventSystem::Get();
        if (es.selectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
    }
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    if (m_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    m_focused = true;
    SetCaretPosition(static_cast<int>(m_chars.size()));
}

void InputField::OnDeselect() {
    if (m_focused) EndEdit(true);
}

void InputField::OnTextInput(std::string_view utf8) {
    // Text that is not well-formed UTF-8 (a broken input method, injected bytes) is refused whole.
    if (!m_focused || !Utf8::IsValid(utf8)) return;
    std::vector<char32_t> cps = m_chars;
    int caret = m_caret;
    for (char32_t c : Utf8::Decode(utf8)) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters, newlines included
        // Stopping here drops the rest of the input; letting Assign cut instead would lose text
        // after the caret.
        if (m_characterLimit > 0 && cps.size() >= static_cast<std::size_t>(m_characterLimit)) break;
        cps.insert(cps.begin() + caret, c);
        ++caret;
    }
    // Set before Assign, so that handlers of onValueChanged see the caret after the inserted text.
    m_caret = caret;
    m_blinkStart = Time::unscaledTime();
    if (Assign(std::move(cps))) onValueChanged.Raise(m_text);
}

void InputField::OnKey(UIKey key) {
    if (!m_focused) return;
    m_blinkStart = Time::unscaledTime();
    switch (key) {
        case UIKey::Backspace:
            if (m_caret > 0) {
                std::vector<char32_t> cps = m_chars;
                cps.erase(cps.begin() + (m_caret - 1));
                // With "abc" and the caret at 2, the b goes and the caret becomes 1 before the
                // handlers run.
                --m_caret;
                if (Assign(std::move(cps))) onValueChanged.Raise(m_text);
            }
            break;
        case UIKey::Delete:
            if (m_caret < static_cast<int>(m_chars.size())) {
                std::vector<char32_t> cps = m_chars;
                cps.erase(cps.begin() + m_caret);
                if (Assign(std::move(cps))) onValueChanged.Raise(m_text);
            }
            break;
        case UIKey::Left: SetCaretPosition(m_caret - 1); break;
        case UIKey::Right: SetCaretPosition(m_caret + 1); break;
        case UIKey::Home: SetCaretPosition(0); break;
        case UIKey::End: SetCaretPosition(static_cast<int>(m_chars.size())); break;
        case UIKey::Enter:
        case UIKey::Cancel: DeactivateInputField(); break;
        case UIKey::Back: break;
    }
}

void InputField::LateUpdate() {
    Text* t = m_textComponent.get();
    if (!m_focused || !t) {
        if (Graphic* c = m_caretGraphic.get()) c->SetEnabled(false);
        return;
    }
    if (!m_caretGraphic) {
        RectTransform* rt = RectTransform::Create("Caret", t->transform());
        Graphic* g = rt->gameObject()->AddComponent<Graphic>();
        g->SetRaycastTarget(false);
        m_caretGraphic = g;
    }
    Graphic* g = m_caretGraphic.get();
    g->SetColor(caretColor);
    // At 0.85 blinks per second the period is about 1.18 s and the caret shows for the first half;
    // a rate of 0 or less keeps it lit.
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0.0;
    const bool on = period <= 0 || std::fmod(Time::unscaledTime() - m_blinkStart, period) < period * 0.5;
    g->SetEnabled(on);
    RectTransform* crt = g->rectTransform();
    const Rect textRect = t->rectTransform()->rect();
    crt->SetAnchors({0.0f, 0.1f}, {0.0f, 0.9f});
    crt->SetSizeDelta({caretWidth, 0.0f});
    // The anchors sit on the text's left edge, so the caret's position is its distance from there:
    // CaretX -40 with xMin -100 gives 60.
    crt->SetAnchoredPosition({t->CaretX(static_cast<std::size_t>(m_caret)) - textRect.xMin(), 0.0f});
}

}  // namespace engine::ui
