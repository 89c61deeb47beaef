#pragma once
// A single-line text entry. A click focuses it (it becomes the selected object and the platform is
// asked for text input); typed text comes through EventSystem::InjectTextInput and editing keys
// through InjectKey. Enter, or a press anywhere else, ends the edit and raises onEndEdit.
// characterLimit counts code points (0: no limit). The text is shown plainly (no rich text) in
// `textComponent`; `placeholder` shows while the text is empty; a blinking caret is drawn while focused.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cut to the character limit; raises onValueChanged when the text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return m_textComponent.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return m_placeholder.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return m_focused; }
    // In code points, 0..length.
    int caretPosition() const { return m_caret; }
    void SetCaretPosition(int pos);
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 4.0f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    // The caret's graphic while it exists (created at the first focus).
    Graphic* caretGraphic() const { return m_caretGraphic.get(); }

    void ActivateInputField();
    void DeactivateInputField();

    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(UIKey key) override;

private:
    bool Assign(std::vector<char32_t> cps);
    void RefreshVisuals();
    void EndEdit(bool raise);

    std::string m_text;
    std::vector<char32_t> m_chars;
    int m_characterLimit = 0;
    int m_caret = 0;
    bool m_focused = false;
    double m_blinkStart = 0;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    Ref<Graphic> m_caretGraphic;
};

}  // namespace engine::ui
