/*
 * Checks how buttons and toggles react to pointers, to being made non-interactable and to the
 * passing of time. SetUp makes a 300 x 120 button whose states have distinct colours and counts
 * its clicks; the tests then inject pointer events and compare the selection state, the image's
 * tint and the click count. The tint is the visible end of the chain, from pointer event to
 * selection state to colour. Fading is off by default, so a tint can be read right after an event,
 * and the fade test turns it back on.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

class UiSelectableTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        image = MakeGraphic<Image>("Button", canvas, {0, 0}, {300, 120});
        button = image->gameObject()->AddComponent<Button>();
        ColorBlock colors;
        colors.normalColor = {1, 1, 1, 1};
        colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
        // Without a fade the tint jumps to its target, so the tests need no world step between an
        // event and its check.
        colors.fadeDuration = 0;
        button->SetColors(colors);
        subscription = button->onClick.Subscribe([this] { ++clicks; });
    }
    // Red alone is enough to tell the states apart: 1, 0.9, 0.5 and 0.2 for normal, highlighted,
    // pressed and disabled.
    float TintR() const { return image->tint().r; }

    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    Subscription subscription;
};

TEST_F(UiSelectableTest, ButtonTintFollowsPointerAndInteractability) {
    // The button reaches 150 to each side of the centre, so 400 is well outside.
    const glm::vec2 on = Screen({0, 0}), off = Screen({400, 0});
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_FLOAT_EQ(TintR(), 1.0f);
    events().InjectPointerMove(-1, on);  // a hovering mouse
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(TintR(), 0.9f);
    events().InjectPointerDown(-1, on);
    EXPECT_FLOAT_EQ(TintR(), 0.5f);
    events().InjectPointerMove(-1, off);  // held but outside: not pressed-looking
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    // The press survives leaving the button: coming back while still held shows it pressed again,
    // and the release then counts as a click.
    events().InjectPointerMove(-1, on);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    events().InjectPointerUp(-1, on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);  // a lifted pointer is gone

    button->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_FLOAT_EQ(image->tint().a, 0.5f);
    Tap(on);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    EXPECT_FLOAT_EQ(TintR(), 1.0f);

    // A non-interactable group above disables the button; its state catches up in the next frame.
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {1080, 1920});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // Keeps the world position, so the button stays under the point that is tapped next.
    button->transform()->SetParent(panel->transform(), true);
    group->SetInteractable(false);
    // Tapped before any world step: the click must be refused at once, even though the shown state
    // is still the old one.
    Tap(on);
    EXPECT_EQ(clicks, 1);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    group->SetInteractable(true);
    Tap(on);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiSelectableTest, TintFadesOverRealTime) {
    ColorBlock colors = button->colors();
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    world.Step(1.0 / 60.0);
    Time::SetTimeScale(0);  // paused games still animate their buttons
    events().InjectPointerDown(0, Screen({0, 0}));
    // Six frames of 1/60 s make up the 0.1 s fade, so the next three finish it.
    world.Run(3);  // 0.05 s: half way from 1 to 0.5
    EXPECT_NEAR(TintR(), 0.75f, 1e-3f);
    world.Run(3);
    EXPECT_FLOAT_EQ(TintR(), 0.5f);
    // The time scale is global and would stay at zero for the tests that follow. The checks above
    // are EXPECT, not ASSERT, so a failed one still gets here.
    Time::SetTimeScale(1);
}

TEST_F(UiSelectableTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Graphic* box = MakeGraphic("Toggle", canvas, {0, 400}, {100, 100});
    Graphic* check = MakeGraphic("Check", box, {0, 0}, {60, 60});
    // The check mark covers the middle of the box, where the taps land, so it must not take the
    // hit itself.
    check->SetRaycastTarget(false);
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    Subscription s = toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    // An unchecked toggle hides its mark through the tint's alpha.
    EXPECT_FLOAT_EQ(check->tint().a, 0.0f);

    Tap(Screen({0, 400}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 1.0f);
    Tap(Screen({0, 400}));
    EXPECT_FALSE(toggle->isOn());
    // Turns the toggle on silently, so the list below holds just the two taps, yet the mark has to
    // show all the same.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(check->tint().a, 1.0f);

    toggle->SetInteractable(false);
    Tap(Screen({0, 400}));
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
}  // namespace uitest
