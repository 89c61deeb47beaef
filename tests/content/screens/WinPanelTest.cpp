// The win panel in the booted game: which collect buttons a win offers, what a press pays (once),
// and which screen follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockGauge.h"
#include "game/screens/RewardGaugeMultiplier.h"
#include "game/screens/WinPanel.h"
#include "game/ui/PushButton.h"
#include "tests/content/meta/RewardFixture.h"

namespace Quillo::test::winpanel {

using Scene::MainScene::UI::BonusCardsPanel;
using Scene::MainScene::UI::ChestRoomPanel;
using Scene::MainScene::UI::WinPanel;

// Seconds from Init until the buttons are revealed, with and without the item gauge.
constexpr double kButtonsWithGauge = 7.5;
constexpr double kButtonsWithoutGauge = 2.0;

// Takes over the constructors of RewardFixture, so a test can pass one callback for the
// configuration and a second one for the saved data.
struct WinFixture : RewardFixture {
    using RewardFixture::RewardFixture;
    // The settle time counts from Init. A value below the reveal times above returns the panel
    // while its buttons are still on their way.
    WinPanel* Show(double settle) {
        WinPanel* panel = Open<WinPanel>();
        panel->Init();
        h.Seconds(settle);
        return panel;
    }
};

// One row of the table: the first five flags are set up before Init, the other six are what must
// then be on screen.
struct ButtonCase {
    const char* name;
    bool enableAds;
    bool enableFakeRV;
    bool freeClaimUsed;
    bool vip;
    bool simpleOnly;
    // Expected: plain, RV multiply, free multiply, VIP, gauge; and the no-thanks button 3.5 s later.
    bool plain, rv, freeMultiply, vipBtn, gauge, noThanks;
};

// Each row boots its own game, so a claim or subscription saved by one case cannot leak into the
// next.
class WinPanelButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(WinPanelButtons, OfferTheCollectButtonsOfTheirCase) {
    const ButtonCase& c = GetParam();
    WinFixture f(
        [&](GameConfig& config) {
            config.application.enableAds = c.enableAds;
            config.application.enableFakeRV = c.enableFakeRV;
            config.application.enableWinPanelUnlockItemGauge = false;
        },
        [&](GameDatas& d) {
            d.SetFakeRVclaimMultiplierUsed(c.freeClaimUsed);
            d.SetSubscribed(c.vip);
        });
    // Open and Init are called separately here, because m_showSimpleCollectOnly has to be set
    // between them and Show would run both at once.
    WinPanel* panel = f.Open<WinPanel>();
    panel->m_showSimpleCollectOnly = c.simpleOnly;
    panel->Init();
    f.h.Seconds(kButtonsWithoutGauge);
    EXPECT_EQ(f.Shown(panel->m_normalCollectBtn.get()), c.plain);
    EXPECT_EQ(f.Shown(panel->m_RVMultiplyCollectBtn.get()), c.rv);
    EXPECT_EQ(f.Shown(panel->m_FakeRVMultiplyCollectBtn.get()), c.freeMultiply);
    EXPECT_EQ(f.Shown(panel->m_VIPCollectBtn.get()), c.vipBtn);
    EXPECT_EQ(f.Shown(panel->m_RVMultiplierManager.get()), c.gauge);
    EXPECT_FALSE(f.Shown(panel->m_noThanksBtn.get())) << "never before its delay";
    // The no-thanks delay is 3.5 s, so 3.6 s leaves a margin of 0.1 s. A hidden button after this
    // wait means that the case does not offer it.
    f.h.Seconds(3.6);
    EXPECT_EQ(f.Shown(panel->m_noThanksBtn.get()), c.noThanks);
    // The VIP button prints the amount already multiplied by five, not the base and a factor.
    if (c.vipBtn) {
        EXPECT_EQ(panel->m_VIPCollectBtn->Text(), std::to_string(panel->collectedCurrency() * 5));
    }
}

// Ads off or simple collect leaves just the plain button. Otherwise a subscription replaces both
// multiply buttons and hides the gauge. The no-thanks button stays away while the free claim is
// unused, even for a VIP. The row names become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, WinPanelButtons,
    ::testing::Values(
        //            name          ads    fake   used   vip    simple  plain  rv     free   vipB   gauge  noThanks
        ButtonCase{"AdsOff", false, true, false, false, false, true, false, false, false, false, false},
        ButtonCase{"FirstFreeClaim", true, true, false, false, false, false, false, true, false, true, false},
        ButtonCase{"FreeClaimUsed", true, true, true, false, false, false, true, false, false, true, true},
        ButtonCase{"NoFreeClaims", true, false, false, false, false, false, true, false, false, true, true},
        ButtonCase{"Vip", true, true, true, true, false, false, false, false, true, false, true},
        ButtonCase{"VipWhileFreeClaimOnOffer", true, true, false, true, false, false, false, false, true, false, false},
        ButtonCase{"SimpleCollectOnly", true, true, true, false, true, true, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Presses the same button in quick succession, then calls two other payout handlers directly, and
// expects a single payout from all of it.
TEST(WinPanel, RapidPressesPayTheLevelOnceAndTheFreeClaimIsUsedUp) {
    WinFixture f([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = true;
        c.application.enableBonusCardPanel = false;
    });
    const std::uint64_t before = f.h.datas().softCurrency();
    // The item gauge is not switched off in this test, so the longer wait applies.
    WinPanel* panel = f.Show(kButtonsWithGauge);
    ASSERT_TRUE(f.Shown(panel->m_FakeRVMultiplyCollectBtn.get()));
    ASSERT_TRUE(panel->CanClick());
    f.h.Frames(7);  // the cursor has moved off its start
    // Read before the first press, since this is the value that the payout must use whatever the
    // later presses do.
    const int multiplier = panel->m_RVMultiplierManager->currentMultiplier;
    // Four presses without a frame stepped here between them, then one a frame later and one after
    // 0.3 s, to cover both a burst and a player who keeps tapping.
    for (int i = 0; i < 4; ++i) f.Tap(panel->m_FakeRVMultiplyCollectBtn.get());
    f.h.Frames(1);
    f.Tap(panel->m_FakeRVMultiplyCollectBtn.get());
    f.h.Seconds(0.3);
    f.Tap(panel->m_FakeRVMultiplyCollectBtn.get());
    // Called directly, because going through the buttons would not show whether the handlers
    // themselves refuse a second payout.
    panel->OnClickNoThanks();
    panel->OnCollectRV(RewardedVideoEvent::Rewarded);  // a late video result pays nothing more
    f.h.Seconds(3.0);
    const std::uint64_t paid = static_cast<std::uint64_t>(panel->collectedCurrency() * multiplier);
    EXPECT_EQ(f.h.datas().softCurrency(), before + paid);
    // The balance alone could hide a payout of zero, so the log must also hold exactly one entry.
    ASSERT_EQ(RewardLog::payouts().size(), 1u);
    EXPECT_EQ(RewardLog::payouts()[0].multiplier, multiplier);
    EXPECT_TRUE(f.h.datas().fakeRVclaimMultiplierUsed());
    EXPECT_TRUE(panel->hasCollectedRVReward());
}

// Follows one multiplier from the cursor's position to the button text and on to the balance.
TEST(WinPanel, TheMultiplierZoneSetsWhatTheButtonShowsAndPays) {
    WinFixture f([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = false;
        c.application.enableWinPanelUnlockItemGauge = false;
    });
    WinPanel* panel = f.Show(1.0);
    RewardGaugeMultiplier* gauge = panel->m_RVMultiplierManager.get();
    // Stepping frame by frame stops at the first looping frame, so the quarter sweep below is
    // timed from the cursor's start. The limit of 120 frames is 2 s and keeps a gauge that does
    // not start from hanging the test.
    for (int i = 0; i < 120 && !gauge->isLooping(); ++i) f.h.Frames(1);
    ASSERT_TRUE(gauge->isLooping());
    // A quarter of a sweep from the start pose: ratio 0.75, the zone of x3.
    f.h.Seconds(0.9 * 0.25);
    EXPECT_EQ(gauge->currentMultiplier, 3);
    EXPECT_EQ(panel->m_RVMultiplyCollectBtn->Text(), std::to_string(panel->collectedCurrency() * 3));
    // Both multiply buttons carry the same amount, although free claims are off here and the free
    // button is not on offer.
    EXPECT_EQ(panel->m_FakeRVMultiplyCollectBtn->Text(), panel->m_RVMultiplyCollectBtn->Text());
    const std::uint64_t before = f.h.datas().softCurrency();
    f.Tap(panel->m_RVMultiplyCollectBtn.get());
    f.h.Seconds(0.5);
    EXPECT_FALSE(gauge->isLooping()) << "the cursor stops where it was pressed";
    EXPECT_EQ(f.h.datas().softCurrency(), before + static_cast<std::uint64_t>(panel->collectedCurrency() * 3));
}

// Declining the multiplier pays the base amount once, and the base has a minimum of five
// collectibles.
TEST(WinPanel, NoThanksPaysTheBaseAndAnEmptyLevelStillPaysFive) {
    WinFixture f([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = false;
        c.application.enableWinPanelUnlockItemGauge = false;
        c.application.enableBonusCardPanel = false;
    });
    const std::uint64_t before = f.h.datas().softCurrency();
    WinPanel* panel = f.Show(kButtonsWithoutGauge + 3.6);
    // The minimum scales with the configured gain: at 2 coins per collectible an empty level would
    // pay 10.
    EXPECT_EQ(panel->collectedCurrency(), f.config().progression.softGainPerCollectible * 5) << "nothing was collected";
    ASSERT_TRUE(f.Shown(panel->m_noThanksBtn.get()));
    f.Tap(panel->m_noThanksBtn.get());
    // The second tap must add nothing, which the balance and the single log entry below confirm.
    f.Tap(panel->m_noThanksBtn.get());
    f.h.Seconds(1.0);
    EXPECT_EQ(f.h.datas().softCurrency(), before + static_cast<std::uint64_t>(panel->collectedCurrency()));
    EXPECT_FALSE(panel->hasCollectedRVReward());
    ASSERT_EQ(RewardLog::payouts().size(), 1u);
    EXPECT_EQ(RewardLog::payouts()[0].multiplier, 1);
}

// ChooseNextScreen is static and gets all it needs as arguments, so the rule is checked without
// booting a game.
TEST(WinPanel, TheNextScreenFollowsKeysCardsAndTheKindOfPayout) {
    using Next = WinPanel::NextScreen;
    struct Case {
        int keys;
        bool cards, onlyAfterSimple, multiplied;
        Next next;
    };
    // Three keys win over everything else. Below that the cards must be enabled, and with
    // onlyAfterSimple set a multiplied payout skips them: 2 keys with cards on give the main panel
    // when multiplied, but the cards when not.
    const std::vector<Case> cases{
        {3, true, false, false, Next::ChestRoom},   {3, false, false, true, Next::ChestRoom},
        {3, true, true, true, Next::ChestRoom},     {2, true, false, true, Next::BonusCards},
        {2, true, true, true, Next::MainPanel},     {2, true, true, false, Next::BonusCards},
        {0, false, false, false, Next::MainPanel},  {2, false, true, false, Next::MainPanel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinPanel::ChooseNextScreen(c.keys, c.cards, c.onlyAfterSimple, c.multiplied), c.next)
            << c.keys << " keys, cards " << c.cards << ", only after simple " << c.onlyAfterSimple << ", multiplied "
            << c.multiplied;
    }
}

TEST(WinPanel, AfterThePayoutThreeKeysOpenTheChestRoomAndOtherwiseTheCards) {
    // A new fixture per pass boots the game again with its own key count, so the second pass does
    // not start from the first one's payout or open panel.
    for (const int keys : {3, 1}) {
        WinFixture f(
            [](GameConfig& c) {
                c.application.enableAds = false;
                c.application.enableBonusCardPanel = true;
                c.application.enableWinPanelUnlockItemGauge = false;
            },
            [keys](GameDatas& d) { d.SetKeyCount(keys); });
        WinPanel* panel = f.Show(kButtonsWithoutGauge);
        // With ads off the plain button is the one on offer, as in the AdsOff row of the table.
        f.Tap(panel->m_normalCollectBtn.get());
        f.h.Seconds(3.0);
        if (keys == 3) {
            EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<ChestRoomPanel>());
        } else {
            EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<BonusCardsPanel>());
        }
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the win panel has closed";
    }
}

// Runs Init twice on one panel to stand for two wins in a row.
TEST(WinPanel, EachWinStepsTheItemGaugeUnderTheSamePreviewItem) {
    WinFixture f([](GameConfig& c) { c.application.enableAds = false; });
    WinPanel* panel = f.Show(kButtonsWithGauge);
    const UnlockableContent* preview = panel->currentGaugeUnlockableReward();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(f.h.datas().IsContentUnlocked(preview));
    // One win brings the gauge to a quarter, so the item is still locked and must stay the preview
    // for the next win.
    EXPECT_FLOAT_EQ(f.h.datas().levelGiftProgression(), 0.25f);
    EXPECT_TRUE(panel->CanClick()) << "the buttons came after the gauge";
    panel->Init();
    EXPECT_EQ(panel->currentGaugeUnlockableReward(), preview);
}

}  // namespace Quillo::test::winpanel
