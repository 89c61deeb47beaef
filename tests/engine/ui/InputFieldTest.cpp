/*
 * Drives an InputField the way a player would, with injected taps, text and keys, and checks the
 * text, caret, focus and notifications that result. SetUp builds a field with a label and a
 * placeholder and subscribes handlers that append every notification to vectors, so a test can
 * compare the whole sequence at its end, missing or extra events included. A field has to be
 * tapped before typing reaches it. Caret visibility and position are read after a world step.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class UiInputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* frame = MakeGraphic<Image>("Field", canvas, {0, 0}, {600, 100});
        field = frame->gameObject()->AddComponent<InputField>();
        label = MakeGraphic<Text>("Text", frame, {0, 0}, {560, 80});
        placeholder = MakeGraphic<Text>("Placeholder", frame, {0, 0}, {560, 80});
        placeholder->SetText("Nickname");
        // The placeholder lies over the middle of the field, so it is kept out of hit testing and
        // a press there goes to what is beneath.
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(5);
        subs += field->onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        subs += field->onEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
        subs += events().textInputActiveChanged.Subscribe([this](bool on) { keyboard.push_back(on); });
        // Something else to press on.
        MakeGraphic("Elsewhere", canvas, {0, 600}, {200, 200});
    }
    void Type(std::string_view s) { events().InjectTextInput(s); }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;
    std::vector<bool> keyboard;
    // The handlers held here capture this and write to the vectors above; declared last, it is
    // destroyed before them.
    Subscriptions subs;
};

TEST_F(UiInputFieldTest, TypingNeedsFocusAndStopsAtTheLimit) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    Tap(Screen({0, 0}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events().selectedGameObject(), field->gameObject());
    EXPECT_EQ(keyboard, (std::vector<bool>{true}));

    Type("h\xC3\xA9");  // "hé": the limit counts characters, not bytes
    // Two of the five characters are used, so three of these nine fit and the text becomes five
    // characters in six bytes.
    Type("llo world");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text(), field->text());
    EXPECT_FALSE(placeholder->enabled());
    // Backspace takes the final o and leaves the caret at 4, Left moves it to 3, and the X is then
    // inserted before the last l, which puts the caret back at 4.
    events().InjectKey(UIKey::Backspace);
    events().InjectKey(UIKey::Left);
    Type("\nX!");  // control characters are dropped; the limit cuts the rest
    EXPECT_EQ(field->text(), "h\xC3\xA9lXl");
    EXPECT_EQ(field->caretPosition(), 4);
    // Four entries for four edits: the caret move and the text typed without focus report nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9llo", "h\xC3\xA9ll", "h\xC3\xA9lXl"}));

    events().InjectKey(UIKey::Home);
    events().InjectKey(UIKey::Delete);
    EXPECT_EQ(field->text(), "\xC3\xA9lXl");
    EXPECT_EQ(field->caretPosition(), 0);
}

TEST_F(UiInputFieldTest, EnterOrAPressElsewhereEndsTheEdit) {
    Tap(Screen({0, 0}));
    Type("Bob");
    events().InjectKey(UIKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(events().selectedGameObject(), nullptr);
    Type("x");
    EXPECT_EQ(field->text(), "Bob");

    Tap(Screen({0, 0}));
    Tap(Screen({0, 0}));  // pressing the focused field keeps it focused
    EXPECT_TRUE(field->isFocused());
    // The press alone ends the edit, which is why focus is checked before the pointer goes up.
    events().InjectPointerDown(0, Screen({0, 600}));
    EXPECT_FALSE(field->isFocused());
    events().InjectPointerUp(0, Screen({0, 600}));
    // The second edit changed nothing and still reports its end with the current text.
    EXPECT_EQ(ends, (std::vector<std::string>{"Bob", "Bob"}));
    // The repeated tap on the focused field adds no second true.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));

    // Not interactable: no focus.
    field->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiInputFieldTest, CaretSitsAfterTheTypedText) {
    Tap(Screen({0, 0}));
    Type("ab");
    world.Step(1.0 / 60.0);
    Graphic* caret = field->caretGraphic();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->enabled());
    EXPECT_FALSE(caret->raycastTarget());
    const float caretX = caret->rectTransform()->GetScreenRect().center().x;
    const Rect text = label->rectTransform()->GetScreenRect();
    // Holds as long as the text starts at the label's left edge; the caret's centre then lies one
    // text width to the right of it.
    EXPECT_NEAR(caretX, text.x + label->preferredWidth(), 0.01f);

    events().InjectKey(UIKey::Enter);
    world.Step(1.0 / 60.0);
    // The caret is hidden by disabling it, so the pointer fetched earlier is still used here.
    EXPECT_FALSE(caret->enabled());
}

}  // namespace
}  // namespace uitest
