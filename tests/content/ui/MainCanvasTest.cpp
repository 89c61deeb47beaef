// The main scene's UI in the booted game, driven by real pointer events.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/scenes/MainScene.h"
#include "content/ui/MainCanvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/scenes/MainSceneManager.h"
#include "game/presentation/FXManager.h"
#include "game/screens/GamePanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WinPanel.h"
#include "game/utils/ClassName.h"
#include "game/ui/CurrencyCounter.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/helpers/MathHelper.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/PushButton.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test::maincanvas {

using MainPanel = Scene::MainScene::UI::MainPanel;
using GamePanel = Scene::MainScene::UI::GamePanel;
using WinPanel = Scene::MainScene::UI::WinPanel;
using State = GameManager::GameState;

// Boots the whole game as far as the main menu and gives the tests short ways to its panels. The
// optional tune function edits the config before the boot, so whatever reads its settings while
// starting up already sees the changed values.
struct MainSceneFixture {
    explicit MainSceneFixture(const std::function<void(GameConfig&)>& tune = {}) {
        if (tune) tune(*h.content.config);
        h.BootAndSettle();
        h.Frames(4);
    }
    // Gives null unless the current scene manager is the main scene's. The panel and counter
    // helpers go straight through this pointer, so the first test asserts it before using them.
    Scene::MainScene::UI::MainSceneUIManager* ui() const {
        auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
        return manager ? manager->UI() : nullptr;
    }
    MainPanel* panel() const { return ui()->GetPanel<MainPanel>(); }
    static void Tap(const engine::Component* target) { GameHarness::Tap(target); }
    // Formats an amount with the same call the tests expect of the counter, so balances are
    // compared as the player sees them, not as raw numbers.
    static std::string Short(std::uint64_t v) { return Helpers::MathHelper::ConvertToEngineeringNotation(v, 3, 3); }
    std::string SoftText() const {
        return ui()->GetTopCanvas<MoneyTopCanvas>()->m_softCounter->CounterText();
    }

    GameHarness h;
};

TEST(MainCanvas, BootOpensTheMainPanelAndATapOnPlayStartsTheRun) {
    MainSceneFixture f;
    ASSERT_NE(f.ui(), nullptr);
    EXPECT_EQ(f.ui()->sceneManager(), Scene::ASceneManager::currentSceneManager());
    ASSERT_EQ(f.ui()->currentPanel(), f.panel());
    EXPECT_EQ(Utils::FullClassName(f.ui()->currentPanel()->GetType()), "Quillo.Scene.MainScene.UI.MainPanel");
    f.h.Seconds(1.0);  // the launch cover fades 0.65 s after the level has loaded
    EXPECT_FALSE(f.ui()->transform()->Find("LaunchCover")->gameObject()->activeSelf()) << "the launch cover is gone";
    EXPECT_EQ(f.panel()->m_playerRankText->text(), "RANK 0") << "a new player's rank, with no + 1";
    EXPECT_TRUE(f.ui()->GetTopCanvas<MoneyTopCanvas>()->Visible());
    EXPECT_EQ(f.SoftText(), f.Short(f.h.datas().softCurrency()));
    EXPECT_EQ(GameManager::Instance()->gameState(), State::InMenu);

    // The state and the current panel change within the tap itself. The old panel and the money
    // bar take time to leave, so their being hidden is checked half a second later.
    f.Tap(f.panel()->m_startBtn.get());
    EXPECT_EQ(GameManager::Instance()->gameState(), State::InGame);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<GamePanel>());
    f.h.Seconds(0.5);
    EXPECT_FALSE(f.panel()->gameObject()->activeSelf());
    EXPECT_FALSE(f.ui()->GetTopCanvas<MoneyTopCanvas>()->Visible());
}

TEST(MainCanvas, AfterARunTheMenuReturnsBehindTheFadeWithTheNextLevel) {
    // A plain collect straight home: no video offers, no bonus cards.
    MainSceneFixture f([](GameConfig& c) {
        c.application.enableAds = false;
        c.application.enableBonusCardPanel = false;
        c.application.enableWinPanelUnlockItemGauge = false;
    });
    f.h.Seconds(1.0);  // the launch cover fades 0.65 s after the level has loaded
    f.Tap(f.panel()->m_startBtn.get());
    // Wins the level directly, with no run, so the test covers just the way from the win panel
    // back to the menu.
    GameManager::Instance()->LevelWon();
    auto* win = f.ui()->GetPanel<WinPanel>();
    EXPECT_EQ(f.ui()->currentPanel(), win);
    f.h.Seconds(1.8);  // the win panel's buttons are up
    f.Tap(win->m_normalCollectBtn.get());
    // The 2.3 s wait lands inside the fade: its image is already active, but the menu panel is not
    // yet. At 0.4 s later the menu is up behind the cover, and after another 0.8 s the cover is
    // gone. Changing the payout or fade times means moving these waits too.
    f.h.Seconds(1.5 + 0.6 + 0.2);  // the payout counts down on the button, then the fade starts
    EXPECT_FALSE(f.panel()->gameObject()->activeSelf()) << "still fading in";
    EXPECT_TRUE(FXManager::Instance()->m_fadeImg->gameObject()->activeSelf());
    f.h.Seconds(0.4);
    EXPECT_TRUE(f.panel()->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::Instance()->gameState(), State::InMenu);
    f.h.Seconds(0.8);
    // The first level has index 0, so one win gives index 1, and the rank text shows that same
    // number without adding one.
    EXPECT_EQ(GameManager::Instance()->currentLevelIndex(), 1);
    EXPECT_EQ(f.panel()->m_playerRankText->text(), "RANK 1");
    EXPECT_FALSE(FXManager::Instance()->m_fadeImg->gameObject()->activeSelf());
    EXPECT_EQ(f.ui()->currentPanel(), f.panel());
    // Ready for the next run.
    f.Tap(f.panel()->m_startBtn.get());
    EXPECT_EQ(GameManager::Instance()->gameState(), State::InGame);
}

TEST(MainCanvas, TheCurrencyBarFollowsTheBalanceAndBackStaysOnTheMenu) {
    MainSceneFixture f;
    f.h.Seconds(1.0);  // the launch cover fades 0.65 s after the level has loaded
    ApplicationManager::AddSoftCurrency(1500);
    // Gives the counter time to reach the new amount. The expected text comes from the stored
    // balance, not from 1500, so it holds whatever the player owned before.
    f.h.Seconds(1.6);
    EXPECT_EQ(f.SoftText(), f.Short(f.h.datas().softCurrency()));
    // Back on the menu must close nothing. The half second is as long as the first test gives a
    // panel to leave, so a menu on its way out would show up here.
    engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Back);
    f.h.Seconds(0.5);
    EXPECT_EQ(f.ui()->currentPanel(), f.panel());
    EXPECT_TRUE(f.panel()->gameObject()->activeSelf());
}

}  // namespace Quillo::test::maincanvas
