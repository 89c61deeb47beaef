// Keyboard and gamepad focus over the UI manager's screens: order by screen position, presses
// through the pointer path, back, a popup taking the focus and giving it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ui/AClosablePopup.h"
#include "game/ui/AUIManager.h"
#include "game/ui/AUIPanel.h"
#include "game/ui/AUITopCanvas.h"
#include "game/ui/MenuNavigation.h"
#include "tests/game/ui/UiSceneFixture.h"
#include "tests/game/ui/KeyPress.h"

namespace Quillo::test::nav {

using engine::Input;
using engine::KeyCode;
using engine::ui::RectTransform;

// Returns false and does nothing else, so the panel itself takes no step on back.
class MenuPanel : public UI::AUIPanel {
public:
    bool OnBackAction() override { return false; }
};
class ShopPanel : public UI::AUIPanel {};
class AskPopup : public UI::AClosablePopup {};
class Bar : public UI::AUITopCanvas {};
class Manager : public UI::AUIManager {};

// Builds one canvas with a menu panel, a top bar and a popup, whose buttons have names and known
// positions. Each click adds the button's name to `clicks`, so tests compare the focus through
// Focused() and the presses through that list.
class MenuNavigationTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // Input state is shared by the whole process, so a key or stick left over from another
        // test would steer this one.
        Input::ReleaseAll();
        BuildCanvas([&](RectTransform* root) {
            m = root->gameObject()->AddComponent<Manager>();
            RectTransform* menuRect = FullScreen("Menu", root);
            menu = menuRect->gameObject()->AddComponent<MenuPanel>();
            // The positions decide the expected moves, with y growing upwards. Play is lowest and
            // largest; Shop and Gift share the row above it. Up from Play reaches Shop because it
            // is 250 off to the side, against 350 for Gift.
            play = Button("Play", menuRect, {0, -700}, {600, 200});
            shop = Button("Shop", menuRect, {-250, 0}, {250, 150});
            gift = Button("Gift", menuRect, {350, 0}, {250, 150});
            // This one and Locked lie above the Shop row, in the way of upward moves, so counting
            // either as a candidate could also upset the focus order.
            Button("Hidden", menuRect, {0, 400}, {300, 150})->gameObject()->SetActive(false);
            Button("Locked", menuRect, {0, 300}, {300, 150})->SetIsInteractable(false);
            // Fully transparent and inactive at first; the panel receives it as the object that
            // blocks clicks while SetCanClick(false) is in force.
            RectTransform* blocker = FullScreen("MenuBlocker", menuRect);
            blocker->gameObject()->AddComponent<engine::ui::Graphic>()->SetColor({0, 0, 0, 0});
            blocker->gameObject()->SetActive(false);
            menu->m_blockClickGO = blocker->gameObject();
            m->m_panels.emplace_back(menu);

            RectTransform* barRect = FullScreen("Bar", root);
            bar = barRect->gameObject()->AddComponent<Bar>();
            gear = Button("Gear", barRect, {-420, 850}, {120, 120});
            m->m_topCanvases.emplace_back(bar);

            RectTransform* askRect = FullScreen("Ask", root);
            ask = askRect->gameObject()->AddComponent<AskPopup>();
            askRect->gameObject()->AddComponent<engine::ui::Graphic>()->SetColor({0, 0, 0, 0.5f});  // modal veil
            ask->m_closeButton = Button("Close", askRect, {0, -200}, {400, 150});
            other = Button("Other", askRect, {0, 100}, {300, 120});
            m->m_popups.emplace_back(ask);

            RectTransform* frame = RectTransform::Create("Frame", root);
            // Starts inactive, so a frame found active later was switched on by the navigation.
            frame->gameObject()->SetActive(false);
            nav = root->gameObject()->AddComponent<UI::MenuNavigation>();
            nav->m_UIManager = m;
            nav->m_focusFrame = frame;
        });
        m->OpenPanel<MenuPanel>(0, true, true, false, false, true);
        Frames(2);
    }
    void TearDown() override { Input::ReleaseAll(); }

    UI::PushButton* Button(const std::string& name, RectTransform* parent, glm::vec2 pos, glm::vec2 size) {
        UI::PushButton* b = MakeButton(name, parent, pos, size);
        // The handler copies `name`, since it runs long after the reference parameter has gone.
        subscriptions.push_back(b->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return b;
    }

    void Press(KeyCode key) { PressKey(world, key); }
    // Shows the focus and moves it from Play to Gift.
    void FocusGift() {
        // The first Up only shows the focus on Play, the second moves to Shop, and Right crosses
        // the row to Gift.
        Press(KeyCode::UpArrow);
        Press(KeyCode::UpArrow);
        Press(KeyCode::RightArrow);
        ASSERT_EQ(Focused(), "Gift");
    }
    // The placeholder avoids a null dereference and makes a failed comparison readable when
    // nothing is focused.
    std::string Focused() const { return nav->focused() ? nav->focused()->gameObject()->name() : "(none)"; }

    Manager* m = nullptr;
    MenuPanel* menu = nullptr;
    Bar* bar = nullptr;
    AskPopup* ask = nullptr;
    UI::MenuNavigation* nav = nullptr;
    UI::PushButton *play = nullptr, *shop = nullptr, *gift = nullptr, *gear = nullptr, *other = nullptr;
    std::vector<std::string> clicks;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(MenuNavigationTest, FocusMovesByScreenPositionOverWhatCanBePressed) {
    bar->SetVisible(true);
    Frames(1);
    // The four are Play, Shop, Gift and Gear; the closed popup adds none.
    EXPECT_EQ(nav->Candidates().size(), 4u) << "hidden and locked buttons are left out";
    EXPECT_FALSE(nav->focusVisible());
    Press(KeyCode::UpArrow);
    EXPECT_TRUE(nav->focusVisible());
    EXPECT_EQ(Focused(), "Play") << "the first press only shows the focus, on the largest button";
    struct Step {
        KeyCode key;
        const char* to;
    };
    // Each step starts where the previous one ended, so their order matters. The second Down finds
    // nothing below Play and stays. DpadRight then takes Gift at (350, 0), which is above Play at
    // (0, -700) but still to its right.
    const Step steps[] = {{KeyCode::UpArrow, "Shop"},   {KeyCode::RightArrow, "Gift"}, {KeyCode::LeftArrow, "Shop"},
                          {KeyCode::DpadUp, "Gear"},    {KeyCode::S, "Shop"},          {KeyCode::DownArrow, "Play"},
                          {KeyCode::DownArrow, "Play"}, {KeyCode::DpadRight, "Gift"}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.to) << "key " << static_cast<int>(s.key);
    }
    // Nothing straight ahead: the nearest one off to that side; nothing ahead at all: it stays.
    // Hidden top canvases take no part.
    bar->SetVisible(false);
    // With the bar hidden, Gear is gone and nothing pressable remains above Gift.
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "Gift");
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(MenuNavigationTest, HoldingADirectionRepeatsAfterADelay) {
    bar->SetVisible(true);
    Press(KeyCode::DownArrow);  // shows the focus on Play
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    ASSERT_EQ(Focused(), "Gear");
    // The stick stays down from here on. It moves the focus once straight away, not again by 0.3
    // s, and once more by 0.55 s, so the repeat delay must fall between those times.
    Input::state().stick = {0.0f, -0.9f};
    Frames(1);
    EXPECT_EQ(Focused(), "Shop");
    Seconds(0.3);
    EXPECT_EQ(Focused(), "Shop");
    Seconds(0.25);
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(MenuNavigationTest, SubmitKeysPressTheFocusThroughThePointerPath) {
    // A submit key acts at once even while the focus is still hidden, unlike a direction key,
    // whose first press only shows it. Three keys therefore give three clicks.
    for (KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::JoystickButtonA}) Press(key);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play", "Play"}));
    EXPECT_TRUE(nav->focusVisible());
    // The frame sits around the button.
    Frames(1);
    auto* frame = nav->m_focusFrame.get();
    ASSERT_TRUE(frame->gameObject()->activeSelf());
    const engine::ui::Rect f = frame->GetScreenRect(), b = play->rectTransform()->GetScreenRect();
    EXPECT_NEAR(f.center().x, b.center().x, 1.0f);
    EXPECT_NEAR(f.center().y, b.center().y, 1.0f);
    EXPECT_GT(f.width, b.width);
    EXPECT_GT(f.height, b.height);
    // A screen that cannot be clicked (its blocker is up) cannot be pressed by keys either.
    clicks.clear();
    menu->SetCanClick(false);
    Press(KeyCode::Return);
    EXPECT_TRUE(clicks.empty());
    // Held, the press lasts as long as the key: the click comes on release.
    menu->SetCanClick(true);
    // Press() lets go after one frame, so the hold is spelled out here. BeginFrame clears the
    // press edge before the release is recorded, in the same order as PressKey.
    Input::SetKeyState(KeyCode::Return, true);
    Frames(3);
    EXPECT_TRUE(clicks.empty());
    Input::BeginFrame();
    Input::SetKeyState(KeyCode::Return, false);
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(MenuNavigationTest, APopupTakesTheFocusAndClosingGivesItBack) {
    FocusGift();
    m->OpenPopup<AskPopup>(0, true);
    Frames(2);
    EXPECT_EQ(Focused(), "Close");
    EXPECT_EQ(nav->Candidates().size(), 2u) << "a popup is modal";
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "Other");
    // Shop at (-250, 0) lies to the left of Other at (0, 100), so a search that still included the
    // panel could land there.
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "Other") << "nothing of the panel beside it";
    Press(KeyCode::DownArrow);
    Press(KeyCode::Return);  // the close button
    // Gives the popup time to close before its active state is checked.
    Seconds(0.5);
    EXPECT_FALSE(ask->gameObject()->activeSelf());
    EXPECT_EQ(Focused(), "Gift");
    // Back (Escape, gamepad B) goes through the manager: it closes a closable popup the same way.
    m->OpenPopup<AskPopup>(0, true);
    Frames(2);
    // Leaves the popup on Other instead of Close, so the third opening can tell a remembered focus
    // from a fresh choice.
    Press(KeyCode::UpArrow);
    Input::onBackKey.Raise();
    Seconds(0.5);
    EXPECT_FALSE(ask->gameObject()->activeSelf());
    EXPECT_EQ(Focused(), "Gift");
    m->OpenPopup<AskPopup>(0, true);
    Frames(2);
    EXPECT_EQ(Focused(), "Other") << "the popup kept its own last focus";
    // Closing through back adds no click, so the list holds only the press made with Return.
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
}

TEST_F(MenuNavigationTest, AFocusWhoseButtonGoesMovesToTheNearestAndAPointerHidesIt) {
    FocusGift();
    // Shop is 600 away from Gift in the same row, while Play is about 783 away, so Shop is the
    // nearest.
    gift->SetIsInteractable(false);
    Frames(1);
    EXPECT_EQ(Focused(), "Shop");
    gift->SetIsInteractable(true);
    shop->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "Gift");
    EXPECT_TRUE(nav->m_focusFrame->gameObject()->activeSelf());
    // The point is above the menu's buttons, so the tap presses none of them; using the pointer is
    // enough to hide the focus.
    Tap(Screen({0, 900}));
    Frames(2);
    EXPECT_FALSE(nav->focusVisible());
    EXPECT_FALSE(nav->m_focusFrame->gameObject()->activeSelf());
    EXPECT_EQ(Focused(), "Gift") << "hidden, the focus stays where it was";
}

}  // namespace Quillo::test::nav
