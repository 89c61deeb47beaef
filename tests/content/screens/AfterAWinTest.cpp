// A whole round after a win, played by pointer: the win panel's free multiplier, the chest room
// with three keys, and home with the balance raised and the next level loaded; and the daily gift.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/ChestBehaviour.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/screens/RewardGaugeMultiplier.h"
#include "game/bot/ScreenPilot.h"
#include "game/screens/WinPanel.h"
#include "game/ui/PushButton.h"
#include "tests/content/screens/HudFixture.h"

namespace Quillo::test::afterawin {

using Scene::MainScene::UI::ChestRoomPanel;
using Scene::MainScene::UI::ItemUnlockPopup;
using Scene::MainScene::UI::MainPanel;
using Scene::MainScene::UI::ScreenPilot;
using Scene::MainScene::UI::WinPanel;

// Steps until `ready` holds; false after `seconds`.
template <typename F>
bool Until(GameHarness& h, F ready, double seconds = 15.0) {
    // The default of 15 s is 900 frames. The condition runs before each step and may act as well
    // as test, since callers tap buttons inside it.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        if (ready()) return true;
        h.Frames(1);
    }
    // Asks once more after the last step, so a condition that comes true on the final frame still
    // counts.
    return ready();
}

TEST(AfterAWin, MultiplyThenThreeChestsThenHomeWithTheBalanceRaisedAndTheNextLevel) {
    HudFixture f(true, true, [](GameHarness& h) { h.content.config->ui.chestSmallCoinsGainArray = {10, 20, 30, 40, 50, 60, 70, 80}; });
    GameDatas& d = f.h.datas();
    d.SetKeyCount(3);
    // Taken before the win, so the later checks compare what was added and do not depend on the
    // starting balance.
    const std::uint64_t before = d.softCurrency();
    f.gm().LevelWon();

    auto* win = f.ui()->GetPanel<WinPanel>();
    ASSERT_EQ(f.ui()->currentPanel(), win);
    ASSERT_TRUE(Until(f.h, [&] { return ScreenPilot::CanTap(win->m_FakeRVMultiplyCollectBtn.get()) && win->m_RVMultiplierManager->isLooping(); }))
        << "the first win offers the free multiplier";
    f.h.Seconds(0.3);
    // Read with no frame stepped before the tap, because the value can change while the gauge
    // loops. With 12 coins collected and a multiplier of 3 the expected payout is 36.
    const int multiplier = win->m_RVMultiplierManager->currentMultiplier;
    ASSERT_TRUE(ScreenPilot::Tap(win->m_FakeRVMultiplyCollectBtn.get()));
    const std::uint64_t winPayout = static_cast<std::uint64_t>(win->collectedCurrency() * multiplier);

    auto* room = f.ui()->GetPanel<ChestRoomPanel>();
    ASSERT_TRUE(Until(f.h, [&] { return f.ui()->currentPanel() == room && room->CanClick(); })) << "three keys open the room";
    EXPECT_EQ(d.softCurrency(), before + winPayout);
    std::uint64_t chestCoins = 0;
    // The count goes up only after a successful tap, so a pass that opens nothing is simply tried
    // again.
    for (int opened = 0; opened < 3;) {
        ASSERT_TRUE(Until(f.h, [&] {
            auto* popup = f.ui()->GetPopup<ItemUnlockPopup>();
            // An item popup can cover the room after a chest opens. It is claimed here, inside the
            // condition, and the room counts as ready once the popup is gone.
            if (popup->gameObject()->activeSelf() && ScreenPilot::Tap(popup->m_simpleClaimBtn.get())) f.h.Seconds(0.1);
            return room->CanClick() && !popup->gameObject()->activeSelf();
        }));
        for (auto& chest : room->m_chestBehaviours) {
            // The order matters: Tap presses the button, so chests already revealed have to be
            // ruled out before it is called.
            if (chest->isRevealed() || !ScreenPilot::Tap(chest->m_button.get())) continue;
            chestCoins += static_cast<std::uint64_t>(chest->coins());
            ++opened;
            // One chest per pass, because the room has to become clickable again before the next
            // tap.
            break;
        }
    }
    // The last chest may hold an item too: its popup is claimed before the offer can be declined.
    ASSERT_TRUE(Until(f.h, [&] {
        auto* popup = f.ui()->GetPopup<ItemUnlockPopup>();
        if (popup->gameObject()->activeSelf()) {
            if (ScreenPilot::Tap(popup->m_simpleClaimBtn.get())) f.h.Seconds(0.1);
            // Stays false even right after a claim, so the decline button is tried on a later
            // frame, once the popup is closed.
            return false;
        }
        return ScreenPilot::Tap(room->m_noThanksBtn.get());
    })) << "the more-keys offer, declined";
    ASSERT_TRUE(Until(f.h, [&] {
        // Waiting for the load to finish and for the panel to take clicks keeps the level check
        // below from reading a half-finished change.
        return f.ui()->currentPanel() == f.ui()->GetPanel<MainPanel>() && !f.gm().inLoading() && f.ui()->currentPanel()->CanClick();
    }));
    EXPECT_EQ(d.softCurrency(), before + winPayout + chestCoins);
    // The log adds up what was paid out, so unlike the balance it leaves out the coins held before
    // the win.
    EXPECT_EQ(RewardLog::Total(), winPayout + chestCoins);
    EXPECT_EQ(d.keyCount(), 0);
    EXPECT_TRUE(d.fakeRVclaimMultiplierUsed());
    EXPECT_EQ(f.gm().currentLevelIndex(), 1) << "the next level is loaded";
}

TEST(AfterAWin, TheHomeScreenOffersTheDailyGiftOnceADay) {
    GameHarness h;
    h.BootAndSettle(true);
    h.Seconds(2.0);
    auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
    auto* popup = manager->UI()->GetPopup<ItemUnlockPopup>();
    ASSERT_EQ(manager->UI()->activePopup(), popup) << "a first launch has a gift waiting";
    EXPECT_TRUE(popup->m_oneTimeOfferTitleGO->activeSelf());
    // This holds while the popup is still open, so closing it without claiming does not bring the
    // gift back.
    EXPECT_FALSE(h.datas().hasDailyGiftAvailable()) << "taken as it is offered, claimed or not";
    popup->OnClickLoseBtn();
    h.Seconds(1.0);
    // Showing home again on the same day offers nothing; a day later it does.
    auto* home = manager->UI()->GetPanel<MainPanel>();
    home->ShowPanel(0, false);
    h.Seconds(1.5);
    EXPECT_EQ(manager->UI()->activePopup(), nullptr);
    // Moves the clock on by 86400 s without stepping frames, so the next ShowPanel sees a new day
    // at once.
    engine::Time::state().realtime += 24 * 3600;
    home->ShowPanel(0, false);
    h.Seconds(1.5);
    EXPECT_EQ(manager->UI()->activePopup(), popup);
}

}  // namespace Quillo::test::afterawin
