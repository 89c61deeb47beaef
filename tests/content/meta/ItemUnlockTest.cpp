// The item-unlock popup (which claims it offers, what a claim grants) and the win panel's
// item-unlock gauge (its steps, a full gauge, the next round).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/ItemUnlockGauge.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/ui/PushButton.h"
#include "tests/content/meta/RewardFixture.h"

namespace Quillo::test::itemunlock {

using Scene::MainScene::UI::ItemUnlockPopup;

// The first row of flags is the setup of a case, the second the buttons expected from it: simple,
// rv and vipBtn half a second after opening, declineLater once 3.7 s have passed.
struct PopupCase {
    const char* name;
    bool ads, vip, noRV, oneTimeOffer;
    bool simple, rv, vipBtn, declineLater;
};

class ItemUnlockPopupClaims : public ::testing::TestWithParam<PopupCase> {};

TEST_P(ItemUnlockPopupClaims, OfferTheClaimsOfTheirCase) {
    const PopupCase& c = GetParam();
    // The two settings go in at different times: the fixture applies the ads flag before the boot,
    // and the subscription to the save data after it.
    RewardFixture f([&](GameConfig& config) { config.application.enableAds = c.ads; },
                    [&](GameDatas& d) { d.SetSubscribed(c.vip); });
    const UnlockableContent* item = f.h.datas().SelectRandomUnlockableContent().content;
    ASSERT_NE(item, nullptr);
    auto* popup = f.ui()->OpenPopup<ItemUnlockPopup>();
    popup->Init(ClaimType::Shop, item, f.ui(), c.oneTimeOffer, c.noRV);
    f.h.Seconds(0.5);
    EXPECT_EQ(f.Shown(popup->m_simpleClaimBtn.get()), c.simple);
    EXPECT_EQ(f.Shown(popup->m_claimRVBtn.get()), c.rv);
    EXPECT_EQ(f.Shown(popup->m_claimVIPBtn.get()), c.vipBtn);
    EXPECT_TRUE(f.Shown(popup->m_autoEquipBtn.get()));
    EXPECT_EQ(popup->m_oneTimeOfferTitleGO->activeInHierarchy(), c.oneTimeOffer);
    // No case may show the decline at this point, not even the one that offers it later, so a
    // player sees the claims first.
    EXPECT_FALSE(f.Shown(popup->m_loseItBtn.get()));
    // 0.5 + 3.2 = 3.7 s after opening, the decline is there for the offer with ads and still
    // absent in the other three cases.
    f.h.Seconds(3.2);
    EXPECT_EQ(f.Shown(popup->m_loseItBtn.get()), c.declineLater);
    if (c.simple) {
        EXPECT_EQ(popup->m_simpleClaimBtn->gameObject()->name(), "ItemUnlockPopup_ShopType_SimpleClaimBtn");
    }
}

// Read by rows: noRV gives the plain claim even with ads on, a subscriber gets the VIP button in
// place of the video one, and an offer without ads falls back to the plain claim. In each row
// exactly one claim button shows.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemUnlockPopupClaims,
    ::testing::Values(
        //         name            ads    vip    noRV   offer  simple rv     vipBtn decline
        PopupCase{"ChestFind", true, false, true, false, true, false, false, false},
        PopupCase{"OfferWithAds", true, false, false, true, false, true, false, true},
        PopupCase{"OfferToVip", true, true, false, true, false, false, true, false},
        PopupCase{"OfferWithoutAds", false, false, false, true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemUnlockPopup, AClaimUnlocksAndEquipsWhileTickedAndTheCoinsOfferPaysTheDailyAmount) {
    RewardFixture f([](GameConfig& c) { c.application.enableAds = false; });
    GameDatas& d = f.h.datas();
    for (const bool tick : {true, false}) {
        const auto pick = d.SelectRandomUnlockableContent();
        // Read before the claim, because the unticked pass must find this same item still equipped
        // afterwards.
        const UnlockableContent* equippedBefore = d.GetCurrentUnlockableContent(pick.type);
        auto* popup = f.ui()->OpenPopup<ItemUnlockPopup>();
        popup->Init(ClaimType::Shop, pick.content, f.ui(), false, true);
        f.h.Seconds(0.5);
        // The box starts ticked, so a single tap is what clears it for the second pass.
        if (!tick) f.Tap(popup->m_autoEquipBtn.get());
        EXPECT_EQ(popup->AutoEquip(), tick);
        f.Tap(popup->m_simpleClaimBtn.get());
        // The second tap is deliberate: a claim already taken must not be granted or logged again.
        f.Tap(popup->m_simpleClaimBtn.get());
        f.h.Seconds(1.6);
        EXPECT_FALSE(f.Shown(popup)) << "closed a second after the claim";
        EXPECT_TRUE(d.IsContentUnlocked(pick.content));
        EXPECT_EQ(d.GetCurrentUnlockableContent(pick.type), tick ? pick.content : equippedBefore);
    }
    // Two passes of two taps each make four taps but only two logged items.
    EXPECT_EQ(RewardLog::items().size(), 2u);

    const std::uint64_t before = d.softCurrency();
    auto* popup = f.ui()->OpenPopup<ItemUnlockPopup>();
    // A null item turns the popup into the coins offer, with neither icon nor equip box. Ads are
    // off here, so the plain claim button is the one to press.
    popup->Init(ClaimType::Shop, nullptr, f.ui(), true, false);
    f.h.Seconds(0.5);
    EXPECT_FALSE(f.Shown(popup->m_icon.get()));
    EXPECT_FALSE(f.Shown(popup->m_autoEquipBtn.get()));
    f.Tap(popup->m_simpleClaimBtn.get());
    f.h.Seconds(2.5);
    EXPECT_EQ(d.softCurrency(), before + f.config().progression.dailySoftCurrencyGiftValue);
    // Stops the test on an empty log, since the next line reads its first entry.
    ASSERT_EQ(RewardLog::payouts().size(), 1u);
    EXPECT_EQ(RewardLog::payouts()[0].source, RewardLog::Source::DailyGift);
}

TEST(ItemUnlockGauge, EachWinFillsAStepAndTheFullGaugeStartsTheNextRound) {
    // A quarter is exact in binary and a third is not, so the round of three also checks that
    // summed steps still count as a full gauge.
    for (const int levels : {4, 3}) {
        RewardFixture f([levels](GameConfig& c) { c.progression.levelCountToUnlockBonus = levels; });
        ItemUnlockGauge* gauge = engine::Build("Gauge", [](engine::GameObject& go) { go.AddComponent<ItemUnlockGauge>(); })
                                     ->GetComponent<ItemUnlockGauge>();
        std::vector<bool> completed;
        // The event belongs to the class, not to this gauge. The subscription is declared after
        // the vector its callback writes to, so it goes out of scope first.
        auto sub = ItemUnlockGauge::onAnimationFinishAction.Subscribe([&](bool c) { completed.push_back(c); });
        std::vector<float> saved;
        // One win more than a round holds: with 4 levels there are 5 wins, the fourth fills the
        // gauge and the fifth opens the next round.
        for (int win = 0; win <= levels; ++win) {
            gauge->SetInstantInitValue(nullptr);
            gauge->AnimateGauge();
            f.h.Seconds(2.5);
            saved.push_back(f.h.datas().levelGiftProgression());
        }
        // For 4 levels this is false, false, false, true, false: only the win that fills the gauge
        // reports completion.
        std::vector<bool> expected(static_cast<std::size_t>(levels + 1), false);
        expected[static_cast<std::size_t>(levels - 1)] = true;
        EXPECT_EQ(completed, expected) << levels << " levels a round";
        // The filling win saves 0, not 1, so the next round starts from an empty gauge.
        EXPECT_FLOAT_EQ(saved[static_cast<std::size_t>(levels - 1)], 0.0f);
        EXPECT_NEAR(saved.back(), 1.0f / static_cast<float>(levels), 1e-6f);
    }
    // The float nearest a third, times 100, is about 33.333336, which seven significant digits
    // show as 33.33334.
    EXPECT_EQ(ItemUnlockGauge::PercentText(1.0f / 3.0f), "33.33334%");
    EXPECT_EQ(ItemUnlockGauge::RoundedPercentText(1.0f / 3.0f), "33%");
    EXPECT_EQ(ItemUnlockGauge::PercentText(0.25f), "25%");
    // 0.125 is exactly 12.5%, a true tie, and 12 is its even neighbour; rounding halves up would
    // give 13.
    EXPECT_EQ(ItemUnlockGauge::RoundedPercentText(0.125f), "12%") << "halves go to even";
}

}  // namespace Quillo::test::itemunlock
