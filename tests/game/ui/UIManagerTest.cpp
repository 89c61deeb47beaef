/*
 * Drives a UI manager through a small scene of panels, popups and a top bar, and checks its
 * history, popup queue, back key and fades. The fixture fills the manager's lists before the
 * components wake, because creation registers what it finds there. Most tests then open the menu
 * as the root panel, call the manager, step frames and read activity, alpha and log lines. Timing
 * checks sit on both sides of the moment an animation ends, so changing a duration in the widgets
 * means revisiting the waits here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/FXManager.h"
#include "game/ui/AClosablePopup.h"
#include "game/ui/AConfirmPopup.h"
#include "game/ui/AUIManager.h"
#include "game/ui/AUIPanel.h"
#include "game/ui/AUITopCanvas.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/ProcessingPopup.h"
#include "tests/game/ui/UiSceneFixture.h"

namespace Quillo::test::uim {

using engine::ui::RectTransform;

// Answers no to the back action, which is what keeps a plain Back press from leaving the root;
// only a forced Back gets past it.
class MenuPanel : public UI::AUIPanel {
public:
    bool OnBackAction() override { return false; }
};
// The manager finds screens by their C++ type, so each screen needs a class of its own even with
// an empty body.
class ShopPanel : public UI::AUIPanel {};
class GamePanel : public UI::AUIPanel {};
// Stray classes are never put in a manager's list, so asking for one exercises the failed lookup.
class StrayPanel : public UI::AUIPanel {};
class PopupA : public UI::AClosablePopup {};
class PopupB : public UI::AClosablePopup {};
// Derives from AUIPopup directly instead of AClosablePopup, and for that reason the back key
// leaves it open.
class LockedPopup : public UI::AUIPopup {};
class StrayPopup : public UI::AUIPopup {};
class AskPopup : public UI::AConfirmPopup {};
class TopBar : public UI::AUITopCanvas {};
class StrayTop : public UI::AUITopCanvas {};

// A home screen: the root of the history each time it is enabled.
class HomePanel : public UI::AUIPanel {
public:
    // SetCurrentPanelAsRoot takes no panel: it uses whichever one is current at this moment. The
    // root is therefore right only if the manager makes this panel current before enabling it. The
    // check skips the call while no manager is assigned.
    void OnEnable() override {
        if (UIManager()) UIManager()->SetCurrentPanelAsRoot();
    }
};

class TestUIManager : public UI::AUIManager {
public:
    // Counts calls of the hook, so a test can tell a refused Back (0) from a forced one (1).
    int leftRoot = 0;

protected:
    void OnLeaveRootPanel() override { ++leftRoot; }
};

class UIManagerTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // The manager must be added first: AddPanel and AddPopup append to its lists through `m`.
        // Waking waits until this function returns, so the lists, buttons and overlay are all in
        // place when creation runs.
        BuildCanvas([&](RectTransform* root) {
            m = root->gameObject()->AddComponent<TestUIManager>();
            menu = AddPanel<MenuPanel>(root, "Menu");
            shop = AddPanel<ShopPanel>(root, "Shop");
            game = AddPanel<GamePanel>(root, "Game");
            a = AddPopup<PopupA>(root, "A");
            b = AddPopup<PopupB>(root, "B");
            locked = AddPopup<LockedPopup>(root, "Locked");
            ask = AddPopup<AskPopup>(root, "Ask");
            ask->m_acceptButton = MakeButton("Yes", ask->gameObject()->GetComponent<RectTransform>(), {-200, 0});
            ask->m_declineButton = MakeButton("No", ask->gameObject()->GetComponent<RectTransform>(), {200, 0});
            top = FullScreen("Top", root)->gameObject()->AddComponent<TopBar>();
            m->m_topCanvases.emplace_back(top);
            RectTransform* overlay = FullScreen("Processing", root);
            m->m_processingPopup = overlay->gameObject()->AddComponent<UI::ProcessingPopup>();
            m->m_processingPopup->m_message = FullScreen("Message", overlay)->gameObject()->AddComponent<engine::ui::Text>();
            // The overlay starts inactive, so it does not take the first Back press in tests that
            // never open it.
            overlay->gameObject()->SetActive(false);
            RectTransform* curtain = FullScreen("Curtain", root);
            auto* fx = curtain->gameObject()->AddComponent<FXManager>();
            // The image sits on a child object, so switching the curtain off leaves the
            // FXManager's own object active.
            fx->m_fadeImg = engine::ui::RectTransform::Create("CurtainImage", curtain)->gameObject()->AddComponent<engine::ui::Image>();
        });
        menu = m->GetPanel<MenuPanel>();
    }

    // A panel with one sliding, fading block and a click blocker.
    template <typename T>
    T* AddPanel(RectTransform* root, const std::string& name) {
        // Every panel gets the same hide animation through its block, so the waits in the tests
        // hold for the menu, the shop and the game alike.
        RectTransform* rt = FullScreen(name, root);
        auto* panel = rt->gameObject()->AddComponent<T>();
        RectTransform* blockRect = FullScreen(name + "Block", rt);
        auto* block = blockRect->gameObject()->AddComponent<MoveAndFadeRectTransform>();
        block->m_canvasGroup = blockRect->gameObject()->AddComponent<engine::ui::CanvasGroup>();
        // The offset is added to the authored place: a block authored at y 0 hides at y -500.
        block->m_HideOffset = {0, -500};
        panel->m_containerMoveArray.emplace_back(block);
        panel->m_blockClickGO = FullScreen(name + "Blocker", rt)->gameObject();
        m->m_panels.emplace_back(panel);
        return panel;
    }
    template <typename T>
    T* AddPopup(RectTransform* root, const std::string& name) {
        auto* popup = FullScreen(name, root)->gameObject()->template AddComponent<T>();
        m->m_popups.emplace_back(popup);
        return popup;
    }

    void OpenMenu() {
        // The fourth argument keeps the previous panel open beneath the new one, and the last one
        // opens the new panel at once instead of after the previous has hidden. The half second,
        // 30 frames, lets the show animation finish, so tests start from a settled menu.
        m->OpenPanel<MenuPanel>(0, false, true, false, false, true);
        Seconds(0.5);
    }
    static bool Active(engine::Component* c) { return c->gameObject()->activeSelf(); }
    // Reads the first block only, and needs at least one: it suits panels made by AddPanel, not
    // the bare ones the home screen test builds.
    static float BlockAlpha(UI::AUIPanel* p) { return p->m_containerMoveArray[0]->m_canvasGroup->alpha(); }
    // The key is only injected here; the frame that follows lets it be handled before the caller
    // checks the result.
    void PressBack() {
        engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Back);
        Frames(1);
    }

    TestUIManager* m = nullptr;
    MenuPanel* menu = nullptr;
    ShopPanel* shop = nullptr;
    GamePanel* game = nullptr;
    PopupA* a = nullptr;
    PopupB* b = nullptr;
    LockedPopup* locked = nullptr;
    AskPopup* ask = nullptr;
    TopBar* top = nullptr;
};

// The expected sizes follow SetUp: Menu, Shop and Game make three panels; A, B, Locked and Ask
// make four popups. Unlike these, the top bar must still be active after creation.
TEST_F(UIManagerTest, CreationRegistersAndHidesEveryScreen) {
    EXPECT_TRUE(m->created());
    EXPECT_EQ(m->panels().size(), 3u);
    EXPECT_EQ(m->popups().size(), 4u);
    for (engine::Component* c : std::vector<engine::Component*>{menu, shop, game, a, b, locked}) {
        EXPECT_FALSE(Active(c)) << c->gameObject()->name();
    }
    EXPECT_EQ(menu->UIManager(), m);
    EXPECT_EQ(top->UIManager(), m);
    EXPECT_TRUE(Active(top)) << "top canvases keep their state";
    OpenMenu();
    EXPECT_EQ(m->currentPanel(), menu);
    EXPECT_EQ(m->rootPanel(), menu);
    EXPECT_FLOAT_EQ(BlockAlpha(menu), 1.0f);
    EXPECT_TRUE(menu->CanClick());
}

TEST_F(UIManagerTest, UnregisteredClassesAreReportedAndTheCallerGetsNothing) {
    OpenMenu();
    const std::string mgr = "Quillo.test.uim.TestUIManager";
    const std::string panel = mgr + " - Do not have panel [Quillo.test.uim.StrayPanel].";
    const std::string popup = mgr + " - Do not have popup [Quillo.test.uim.StrayPopup].";
    const std::string topc = mgr + " - Do not have topCanvas [Quillo.test.uim.StrayTop].";
    struct Case {
        const char* what;
        // The close and hide calls have nothing to return, so their entries use the comma operator
        // to run the call and then yield false.
        std::function<bool()> call;  // true when something came back
        std::string message;
    };
    const std::vector<Case> cases = {
        {"OpenPanel", [&] { return m->OpenPanel<StrayPanel>(0, false, true, false, false, true) != nullptr; }, panel},
        {"OpenPanelWithFade", [&] { return m->OpenPanelWithFade<StrayPanel>() != nullptr; }, panel},
        {"OpenPanelAllTime", [&] { return m->OpenPanelAllTime<StrayPanel>() != nullptr; }, panel},
        {"GetPanel", [&] { return m->GetPanel<StrayPanel>() != nullptr; }, panel},
        {"ClosePanel", [&] { return m->ClosePanel<StrayPanel>(), false; }, panel},
        {"OpenPopup", [&] { return m->OpenPopup<StrayPopup>() != nullptr; }, popup},
        {"GetPopup", [&] { return m->GetPopup<StrayPopup>() != nullptr; }, popup},
        {"ClosePopup", [&] { return m->ClosePopup<StrayPopup>(), false; }, popup},
        {"ShowTopCanvas", [&] { return m->ShowTopCanvas<StrayTop>() != nullptr; }, topc},
        {"GetTopCanvas", [&] { return m->GetTopCanvas<StrayTop>() != nullptr; }, topc},
        {"HideTopCanvas", [&] { return m->HideTopCanvas<StrayTop>(), false; }, topc},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count at exactly one line, so a second report
        // from the same call would fail too.
        engine::LogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        // Stops the test here if nothing was logged, since the next checks index the first line.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error) << c.what;
        EXPECT_EQ(log.lines()[0].text, c.message) << c.what;
    }
    // A full second passes first, so a change that a refused call had merely delayed would show up
    // in these checks.
    Seconds(1);
    EXPECT_EQ(m->currentPanel(), menu);
    EXPECT_TRUE(Active(menu));
    EXPECT_EQ(m->previousPanels().Count(), 0);
}

TEST_F(UIManagerTest, AClassListedTwiceStopsTheCreation) {
    // The capture must exist before BuildCanvas, because the registration, and so the error,
    // happens inside that call.
    engine::LogCapture log;
    TestUIManager* second = nullptr;
    BuildCanvas([&](RectTransform* root) {
        second = root->gameObject()->AddComponent<TestUIManager>();
        // M1 registers and M2 fails as its duplicate. That leaves one panel, no popups and a
        // manager that never counts as created.
        for (const char* name : {"M1", "M2"}) second->m_panels.emplace_back(FullScreen(name, root)->gameObject()->AddComponent<MenuPanel>());
        second->m_popups.emplace_back(FullScreen("P", root)->gameObject()->AddComponent<PopupA>());
    });
    EXPECT_TRUE(log.Contains("Quillo.test.uim.TestUIManager - Panel [Quillo.test.uim.MenuPanel] is registered twice."));
    EXPECT_FALSE(second->created());
    EXPECT_EQ(second->panels().size(), 1u);
    EXPECT_TRUE(second->popups().empty()) << "nothing after the failed registration is built";
}

// The history stores types, not pointers: opening the shop pushes the menu's type_index, and Back
// pops it, taking the count from 1 to 0.
TEST_F(UIManagerTest, AdditiveShopKeepsTheMenuAndBackReturnsToIt) {
    OpenMenu();
    EXPECT_EQ(m->OpenPanel<ShopPanel>(0, false, true, true, false, true), shop);
    Seconds(0.5);
    EXPECT_EQ(m->currentPanel(), shop);
    EXPECT_TRUE(Active(menu));
    EXPECT_FLOAT_EQ(BlockAlpha(menu), 1.0f);
    ASSERT_EQ(m->previousPanels().Count(), 1);
    EXPECT_EQ(m->previousPanels().Peek(), std::type_index(typeid(MenuPanel)));

    // The menu is current again after a single frame, while the shop is still sliding out. Being
    // current and being the only active panel are therefore separate states, and the shop's object
    // is switched off later.
    PressBack();
    EXPECT_EQ(m->currentPanel(), menu);
    EXPECT_TRUE(shop->isHiding());
    Seconds(0.5);
    EXPECT_FALSE(Active(shop));
    EXPECT_TRUE(Active(menu));
    EXPECT_FLOAT_EQ(BlockAlpha(menu), 1.0f) << "the menu never hid";
    EXPECT_EQ(m->previousPanels().Count(), 0);
}

// No frame is stepped between the call and the first checks, so hiding the menu, enabling the game
// and changing the current panel must all happen inside OpenPanel.
TEST_F(UIManagerTest, SimultaneousOpeningHidesAndShowsInTheSameFrame) {
    OpenMenu();
    m->OpenPanel<GamePanel>(0, false, true, false, false, true);
    EXPECT_TRUE(menu->isHiding());
    EXPECT_FALSE(menu->CanClick()) << "a hiding panel blocks input";
    EXPECT_TRUE(Active(game));
    EXPECT_TRUE(game->isShowing());
    EXPECT_EQ(m->currentPanel(), game);
    Seconds(0.5);
    EXPECT_FALSE(Active(menu));
    EXPECT_FLOAT_EQ(BlockAlpha(game), 1.0f);
}

TEST_F(UIManagerTest, DeferredOpeningWaitsForThePreviousPanelToHide) {
    OpenMenu();
    // The panel is returned at once although it is not open yet, so a caller holding the pointer
    // cannot assume it is active or current.
    EXPECT_EQ(m->OpenPanel<GamePanel>(0, false, true, false, false, false), game);
    EXPECT_FALSE(Active(game));
    EXPECT_EQ(m->currentPanel(), menu);
    // 0.3 s is 18 frames, still inside the hide; the next 0.15 s brings it to 27, past its end.
    // The menu's end callback then opens the game.
    Seconds(0.3);
    EXPECT_FALSE(Active(game)) << "the menu is still hiding";
    Seconds(0.15);
    EXPECT_FALSE(Active(menu));
    EXPECT_TRUE(Active(game));
    EXPECT_EQ(m->currentPanel(), game);
    // A handler left behind would open the game again the next time the menu closed.
    EXPECT_EQ(menu->OnCloseAnimationFinishedAction.size(), 0u) << "the deferred opening runs once";
}

// Close with instant set drops the alpha immediately, but the object stays active and the end
// callback waits for the usual duration, which falls between 18 and 27 frames. Code chained to
// that callback, such as a deferred opening, thus keeps the same timing either way.
TEST_F(UIManagerTest, AnInstantHideStillReportsItsEndAfterTheHideDuration) {
    OpenMenu();
    int finished = 0;
    menu->OnCloseAnimationFinishedAction += [&] { ++finished; };
    menu->Close(0, true);
    EXPECT_FLOAT_EQ(BlockAlpha(menu), 0.0f) << "the blocks go at once";
    Seconds(0.3);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Active(menu));
    Seconds(0.15);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Active(menu));
}

TEST_F(UIManagerTest, AHomeScreenThatMakesItselfRootIsTheRootEachTimeItOpens) {
    UI::AUIManager* manager = nullptr;
    HomePanel* home = nullptr;
    GamePanel* run = nullptr;
    BuildCanvas([&](RectTransform* root) {
        manager = root->gameObject()->AddComponent<TestUIManager>();
        home = FullScreen("Home", root)->gameObject()->AddComponent<HomePanel>();
        run = FullScreen("Run", root)->gameObject()->AddComponent<GamePanel>();
        // Assigned inside the build function, so both panels are known before the manager wakes.
        manager->m_panels = {home, run};
    });
    manager->OpenPanel<HomePanel>(0, true, true, false, false, true);
    EXPECT_EQ(manager->rootPanel(), home) << "on its first opening, with no panel before it";
    manager->OpenPanel<GamePanel>(0, true, true, false, false, true);
    Seconds(0.5);
    EXPECT_EQ(manager->rootPanel(), home);
    ASSERT_EQ(manager->previousPanels().Count(), 1);
    // Back home over the run, as the end screens do: home is current when it is enabled.
    manager->OpenPanel<HomePanel>(0, true, true, false, true, true);
    EXPECT_EQ(manager->currentPanel(), home);
    EXPECT_EQ(manager->rootPanel(), home) << "not the run's panel it replaced";
    // Returning home also empties the history, so the run cannot be reached with Back.
    EXPECT_EQ(manager->previousPanels().Count(), 0);
    // A deferred opening makes the panel current before enabling it too.
    manager->OpenPanel<GamePanel>(0, true, true, false, false, true);
    Seconds(0.5);
    // With the last argument false, home is enabled only once the run has hidden; the wait covers
    // that hide before the root is read.
    manager->OpenPanel<HomePanel>(0, true, true, false, false, false);
    Seconds(0.5);
    EXPECT_EQ(manager->currentPanel(), home);
    EXPECT_EQ(manager->rootPanel(), home);
}

TEST_F(UIManagerTest, ClosingTheRootPanelByHandIsRefused) {
    OpenMenu();
    // Created after the menu is open, so the warning is the single line it can hold.
    engine::LogCapture log;
    m->ClosePanel<MenuPanel>();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Quillo.test.uim.TestUIManager - You attempting to close manually the root panel");
    Seconds(0.5);
    EXPECT_TRUE(Active(menu));
}

// Closing clears the active popup at once, but the next in the queue waits until the old one has
// finished hiding. For that stretch there is no active popup even though A is still visible and B
// is queued.
TEST_F(UIManagerTest, PopupsQueueBehindTheActiveOne) {
    OpenMenu();
    m->OpenPopup<PopupA>();
    EXPECT_EQ(m->activePopup(), a);
    m->OpenPopup<PopupB>();
    EXPECT_FALSE(Active(b)) << "B waits its turn";
    EXPECT_EQ(m->queuedPopupCount(), 1);

    m->CloseActivePopup();
    EXPECT_EQ(m->activePopup(), nullptr);
    Seconds(0.3);
    EXPECT_FALSE(Active(b));
    Seconds(0.15);
    EXPECT_FALSE(Active(a));
    EXPECT_TRUE(Active(b));
    EXPECT_EQ(m->activePopup(), b);
    EXPECT_EQ(m->queuedPopupCount(), 0);
}

TEST_F(UIManagerTest, AskingAgainForAQueuedPopupShowsItAtOnceAndClosesTheActiveOne) {
    OpenMenu();
    m->OpenPopup<PopupA>();
    m->OpenPopup<PopupB>();
    ASSERT_FALSE(Active(b));
    m->OpenPopup<PopupB>();  // the "not already queued" test fails: shown now
    EXPECT_TRUE(Active(b));
    EXPECT_EQ(m->activePopup(), b);
    EXPECT_TRUE(a->isHiding());
    // Waits past the end of A's hide to show that finishing it neither closes B nor clears it as
    // the active popup.
    Seconds(0.5);
    EXPECT_FALSE(Active(a));
    EXPECT_TRUE(Active(b));
    EXPECT_EQ(m->activePopup(), b);
}

// Each press is used up by the first taker in the order overlay, active popup, current panel, so
// one press never closes two things.
TEST_F(UIManagerTest, BackKeyTakesTheOverlayThenPopupsThenPanels) {
    OpenMenu();
    // The processing overlay goes first, and alone.
    m->OpenPopup<PopupA>();
    m->OpenProcessingPopup("Saving");
    EXPECT_EQ(m->m_processingPopup->message(), "Saving");
    PressBack();
    EXPECT_FALSE(Active(m->m_processingPopup.get()));
    EXPECT_TRUE(Active(a));
    EXPECT_FALSE(a->isHiding());
    // Then a closable popup.
    PressBack();
    EXPECT_TRUE(a->isHiding());
    Seconds(0.5);
    EXPECT_FALSE(Active(a));
    // An unclosable popup stays.
    m->OpenPopup<LockedPopup>();
    PressBack();
    Seconds(0.5);
    EXPECT_TRUE(Active(locked));
    EXPECT_EQ(m->activePopup(), locked);
    // Closed from code, since Back cannot do it; while it stays active the next press would not
    // reach the menu.
    m->CloseActivePopup(true);
    Seconds(0.5);
    // The root panel answers no; forcing leaves the root.
    PressBack();
    EXPECT_EQ(m->leftRoot, 0);
    EXPECT_EQ(m->currentPanel(), menu);
    EXPECT_TRUE(Active(menu));
    // Forcing skips the menu's refusal and ends in OnLeaveRootPanel, which raises the counter.
    m->Back(true);
    EXPECT_EQ(m->leftRoot, 1);
}

TEST_F(UIManagerTest, OpenWithFadeSwitchesWhileTheScreenIsCovered) {
    OpenMenu();
    auto* fx = FXManager::Instance();
    ASSERT_NE(fx, nullptr);
    engine::GameObject* curtain = fx->m_fadeImg->gameObject();
    EXPECT_FALSE(curtain->activeSelf());
    int covered = 0;
    bool gameWasActive = false;
    float curtainAlpha = 0;
    // The callback copies the state as it finds it, because by the time the test resumes the
    // curtain may already be fading out again.
    EXPECT_EQ(m->OpenPanelWithFade<GamePanel>([&] {
        ++covered;
        gameWasActive = Active(game);
        curtainAlpha = fx->m_fadeImg->color().a;
    }), game);
    EXPECT_TRUE(curtain->activeSelf());
    EXPECT_FALSE(Active(game));
    // Checks at 27 and then 33 frames enclose the 30 frames of the fade. Until the screen is
    // covered, the menu stays current and the game inactive.
    Seconds(0.45);
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(m->currentPanel(), menu);
    Seconds(0.1);  // the 0.5 s fade has covered the screen
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(gameWasActive) << "the panel opens before the callback runs";
    EXPECT_EQ(m->currentPanel(), game);
    EXPECT_FLOAT_EQ(curtainAlpha, 1.0f);
    // Long enough for the curtain to clear and switch itself off; the unchanged count shows the
    // callback does not run a second time.
    Seconds(0.6);
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_FALSE(Active(menu));
    EXPECT_EQ(covered, 1);
}

// Closing runs onDecline even though this question was confirmed first, so both counters end at 1.
// A listener has to expect a decline after a confirm whenever the popup is closed afterwards.
TEST_F(UIManagerTest, AnUnansweredQuestionCountsAsDeclinedOnce) {
    OpenMenu();
    int confirmed = 0;
    int declined = 0;
    m->OpenPopup<AskPopup>();
    Seconds(0.5);
    ask->onConfirm += [&] { ++confirmed; };
    ask->onDecline += [&] { ++declined; };
    Tap(CentreOf(ask->confirmButton()));
    EXPECT_EQ(confirmed, 1);
    // The popup stays up after an answer, so whoever handles the confirm must close it.
    EXPECT_TRUE(Active(ask)) << "answering does not close";
    ask->Close(0, false);
    Seconds(0.5);
    EXPECT_FALSE(Active(ask));
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(ask->onConfirm) << "both callbacks are dropped when it closes";
}

}  // namespace Quillo::test::uim
