// The real main scene driven by keys only: Enter starts a run from the menu, P or Start pauses it
// (game time, the runner and routines stand still), resume, back or home end the pause, and a whole
// loop (start, win, back on the menu, the next start) needs no pointer.
#include <gtest/gtest.h>

#include "content/ui/MainPanelLayout.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/ApplicationManager.h"
#include "game/ui/ASceneManager.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/player/PlayerController.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/PausePopup.h"
#include "game/ui/AUIPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/game/ui/KeyPress.h"

namespace {

using engine::Input;
using engine::KeyCode;
using Quillo::GameManager;
using State = GameManager::GameState;
using Quillo::test::PressKey;

class PauseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ReleaseAll();
        // The home screen's PLAY button layout: the keys press buttons, they do not slide.
        Quillo::Content::MainPanelLayoutSettings().useSlideAreaToStart = false;
        h.BootAndSettle();
        h.Seconds(3);  // the level is built and the menu has shown
        ui = dynamic_cast<Quillo::Scene::MainScene::UI::MainSceneUIManager*>(
            Quillo::Scene::ASceneManager::currentSceneManager()->UI());
        ASSERT_NE(ui, nullptr);
        nav = ui->GetComponent<Quillo::UI::MenuNavigation>();
        ASSERT_NE(nav, nullptr);
    }
    void TearDown() override {
        Quillo::Content::MainPanelLayoutSettings() = {};
        Input::ReleaseAll();
        engine::Time::SetGamePaused(engine::PauseSource::Player, false);
    }
    void Press(KeyCode key) { PressKey(h.world, key); }
    GameManager& gm() { return *GameManager::Instance(); }
    float Distance() { return Quillo::RunnerLevel::Of(gm())->player()->splineDist(); }
    bool Paused() { return dynamic_cast<Quillo::UI::PausePopup*>(ui->activePopup()) != nullptr; }

    Quillo::test::GameHarness h;
    Quillo::Scene::MainScene::UI::MainSceneUIManager* ui = nullptr;
    Quillo::UI::MenuNavigation* nav = nullptr;
};

TEST_F(PauseFixture, PauseHoldsTheRunUntilResumeOrBack) {
    Press(KeyCode::P);
    EXPECT_FALSE(Paused()) << "the menu has nothing to pause";
    Press(KeyCode::Return);  // the menu's main button, PLAY
    ASSERT_EQ(gm().gameState(), State::InGame);
    EXPECT_EQ(nav->FocusScreen(), nullptr) << "during the run the arrows steer";
    h.Seconds(1);

    for (KeyCode pause : {KeyCode::P, KeyCode::JoystickButtonStart}) {
        Press(pause);
        ASSERT_TRUE(Paused());
        EXPECT_TRUE(engine::Time::gamePaused());
        h.Seconds(0.5);  // shown, on real time
        const float distance = Distance();
        const double gameTime = engine::Time::time();
        h.Seconds(2);
        EXPECT_EQ(Distance(), distance);
        EXPECT_EQ(engine::Time::time(), gameTime);
        EXPECT_EQ(nav->focused()->gameObject()->name(), "ResumeButton");
        // Resume with the focused button the first time, with back (Escape, gamepad B) the second.
        if (pause == KeyCode::P) {
            Press(KeyCode::Return);
        } else {
            Input::onBackKey.Raise();
        }
        h.Seconds(0.5);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(engine::Time::gamePaused());
        EXPECT_GT(Distance(), distance);
        EXPECT_EQ(gm().gameState(), State::InGame);
    }
    // P again while paused resumes too.
    Press(KeyCode::P);
    Press(KeyCode::P);
    h.Seconds(0.5);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(engine::Time::gamePaused());
}

TEST_F(PauseFixture, HomeLeavesTheRunForTheMenuWithAFreshLevel) {
    Press(KeyCode::Space);
    ASSERT_EQ(gm().gameState(), State::InGame);
    h.Seconds(1);
    int loads = 0;
    engine::Subscription loaded = GameManager::onLevelLoaded.Subscribe([&] { ++loads; });
    Press(KeyCode::P);
    h.Seconds(0.5);
    Press(KeyCode::DownArrow);  // shows the focus
    Press(KeyCode::DownArrow);
    EXPECT_EQ(nav->focused()->gameObject()->name(), "HomeButton");
    Press(KeyCode::JoystickButtonA);
    EXPECT_FALSE(engine::Time::gamePaused());
    EXPECT_EQ(gm().gameState(), State::InMenu) << "the runner stops while the screen fades";
    h.Seconds(3);
    EXPECT_FALSE(Paused());
    Quillo::UI::AUIPanel* menu = ui->rootPanel();  // the home screen
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ui->currentPanel(), menu);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(loads, 1) << "a level is loaded afresh";
    EXPECT_EQ(gm().gameState(), State::InMenu);
    // And the keys start the next run from the menu again.
    Press(KeyCode::Return);
    EXPECT_EQ(gm().gameState(), State::InGame);
}

// Level 2 is won with the hands off the keys, so the loop needs no steering; should the level ever
// need some, steer here with the arrow keys. After the win the screens that follow are played with
// the confirm key alone.
TEST(KeysOnly, AWholeLoopFromTheMenuToTheNextRun) {
    struct Restore {
        ~Restore() {
            GameManager::SetSessionLevel(-1);
            Quillo::Content::MainPanelLayoutSettings() = {};
            Input::ReleaseAll();
        }
    } restore;
    GameManager::SetSessionLevel(1);
    Quillo::Content::MainPanelLayoutSettings().useSlideAreaToStart = false;
    Input::ReleaseAll();
    Quillo::test::GameHarness h;
    h.BootAndSettle();
    h.Seconds(3);
    int wins = 0, losses = 0;
    engine::Subscription ends = GameManager::onLevelEnd.Subscribe([&](bool won) { ++(won ? wins : losses); });
    auto* ui = Quillo::Scene::ASceneManager::currentSceneManager()->UI();
    GameManager& gm = *GameManager::Instance();

    PressKey(h.world, KeyCode::Return);
    ASSERT_EQ(gm.gameState(), State::InGame);
    for (int frame = 0; frame < 60 * 40 && wins + losses == 0; ++frame) h.Frames(1);
    ASSERT_EQ(wins, 1) << "level 2 was not won with the hands off the keys";
    // Confirm whatever each screen after the win focuses, until the home screen is back with the next level.
    for (int i = 0; i < 120 && !(gm.gameState() == State::InMenu && ui->currentPanel() == ui->rootPanel() &&
                                 ui->rootPanel()->CanClick() && !gm.inLoading());
         ++i) {
        PressKey(h.world, KeyCode::Return);
        h.Seconds(0.5);
    }
    ASSERT_NE(ui->rootPanel(), nullptr);
    EXPECT_EQ(ui->currentPanel(), ui->rootPanel());
    EXPECT_TRUE(ui->rootPanel()->gameObject()->activeSelf());
    EXPECT_EQ(gm.gameState(), State::InMenu);
    EXPECT_EQ(gm.currentLevelIndex(), 2);
    PressKey(h.world, KeyCode::JoystickButtonA);
    EXPECT_EQ(gm.gameState(), State::InGame) << "the next run starts from the keys as well";
}

}  // namespace
