// A whole round as a player plays it, by real pointer events only: boot, press PLAY (or slide), die
// on a trap of a crafted level, revive from the lose popup, run on to the finish and come home.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Level.h"
#include "game/elements/Trap.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "game/ui/PushButton.h"
#include "tests/content/elements/TrapFixture.h"
#include "tests/content/screens/HudFixture.h"

namespace Quillo::test::screensflow {

using MainPanel = Scene::MainScene::UI::MainPanel;
using LosePopup = Scene::MainScene::UI::LosePopup;
using GamePanel = Scene::MainScene::UI::GamePanel;
using State = GameManager::GameState;

TEST(ScreensFlow, BootStartLoseOnATrapReviveTheSameRunAndFinish) {
    TrapGame f;  // every level one long straight road
    auto* ui = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager())->UI();
    int loads = 0;
    auto loaded = GameManager::onLevelLoaded.Subscribe([&loads] { ++loads; });
    f.h.Seconds(1.0);
    ASSERT_EQ(ui->currentPanel(), ui->GetPanel<MainPanel>());
    ASSERT_NE(f.Spawn(static_cast<int>(Trap::TrapType::FixedVerticalSaw), 60.0f, 0.0f), nullptr);

    HudFixture::StartFromHome(*ui);
    ASSERT_EQ(f.gm().gameState(), State::InGame);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    const Level* level = f.gm().currentLevel();
    f.RunFor(5.0);
    ASSERT_TRUE(f.runner().isDead()) << "the saw in the middle of the road";
    const float diedAt = f.runner().splineDist();
    EXPECT_EQ(f.losses, 1);

    auto* popup = ui->GetPopup<LosePopup>();
    EXPECT_EQ(ui->activePopup(), popup);
    f.h.Seconds(1.0);
    ASSERT_TRUE(popup->m_reviveFakeRVBtn->gameObject()->activeInHierarchy()) << "a first loss revives for free";
    HudFixture::Tap(popup->m_reviveFakeRVBtn.get());
    // The back key while the popup slides away after the revive does not undo it.
    f.h.Seconds(0.7);
    engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Back);
    f.h.Seconds(1.0);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    EXPECT_EQ(f.gm().currentLevel(), level) << "the same level, not reloaded";
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(f.h.datas().fakeRVRetryUsed());
    EXPECT_FALSE(f.runner().isDead());
    EXPECT_GE(f.runner().splineDist(), diedAt) << "on from where it stopped";

    for (int i = 0; i < 60 * 40 && f.wins == 0; ++i) f.h.Frames(1);
    ASSERT_EQ(f.wins, 1) << "the revived run reaches the finish";
    EXPECT_EQ(f.losses, 1);
    ASSERT_TRUE(PlayTheScreensAfterAWin(f.h));
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<MainPanel>());
    EXPECT_EQ(f.gm().gameState(), State::InMenu);
    EXPECT_EQ(f.gm().currentLevelIndex(), 1) << "home with the next level";
    EXPECT_EQ(loads, 1);
}

}  // namespace Quillo::test::screensflow
