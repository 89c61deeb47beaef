// The bonus cards: how the rewards are laid out for a pick, the odds over many seeded picks, and a
// visit played by pointer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/BonusCard.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/screens/MainPanel.h"
#include "game/ui/PushButton.h"
#include "tests/content/meta/RewardFixture.h"

namespace Quillo::test::bonuscards {

using Scene::MainScene::UI::BonusCardsPanel;
using Type = BonusCard::ECardRewardType;
using Home = Scene::MainScene::UI::MainPanel;

// The draws are passed in, so the layout is checked without any randomness. r1 is held against the
// item rate of 0.2 first; if that gives no item, r2 is held against the big-coin rate of 0.4.
TEST(BonusCards, TheDrawsSetThePickedCardAndTheOthersTakeTheRest) {
    struct Case {
        int picked;
        float r1, r2;
        // Counts the two cards not picked, from 0, and decides how the remaining rewards fall on
        // them.
        int other;
        bool item;
        std::vector<Type> types;
    };
    // In the fourth row card 2 is picked, 0.5 misses the item and 0.41 misses big, so it is small.
    // The other value 1 then gives big coins to card 1 and leaves the item for card 0.
    const std::vector<Case> cases{
        {0, 0.2f, 0.9f, 0, true, {Type::ITEM, Type::BIG_SOFT, Type::SMALL_SOFT}},   // r1 on the rate is a drop
        {1, 0.1f, 0.0f, 1, true, {Type::SMALL_SOFT, Type::ITEM, Type::BIG_SOFT}},
        {2, 0.5f, 0.4f, 0, true, {Type::SMALL_SOFT, Type::ITEM, Type::BIG_SOFT}},   // r2 on the rate is big
        {2, 0.5f, 0.41f, 1, true, {Type::ITEM, Type::BIG_SOFT, Type::SMALL_SOFT}},
        {0, 0.1f, 0.0f, 0, false, {Type::BIG_SOFT, Type::BIG_SOFT, Type::SMALL_SOFT}},  // nothing left: two big
        {1, 0.9f, 0.9f, 0, false, {Type::BIG_SOFT, Type::SMALL_SOFT, Type::BIG_SOFT}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BonusCardsPanel::DrawTypes(c.picked, c.r1, c.r2, c.other, 0.2f, 0.4f, c.item), c.types)
            << "picked " << c.picked << " r1 " << c.r1 << " r2 " << c.r2;
    }
}

TEST(BonusCards, OverManySeededPicksThePickedCardFollowsTheConfiguredOdds) {
    RewardFixture f;
    auto* panel = f.Open<BonusCardsPanel>();
    // Seeded after the panel has opened, so draws made while opening cannot shift the sequence.
    engine::Random::InitState(2024);
    constexpr int kDraws = 6000;
    std::array<int, 3> seen{};
    for (int i = 0; i < kDraws; ++i) {
        // The pick rotates over the three cards, so the odds are measured without favouring a
        // position.
        const int picked = i % 3;
        panel->SetCardsValue(picked);
        // Indexed by reward type: item is 0, small coins 1 and big coins 2, which the expectations
        // below rely on.
        ++seen[static_cast<std::size_t>(panel->m_bonusCardArray[static_cast<std::size_t>(picked)]->rewardType)];
        std::array<int, 3> kinds{};
        for (auto& card : panel->m_bonusCardArray) ++kinds[static_cast<std::size_t>(card->rewardType)];
        ASSERT_EQ(kinds, (std::array<int, 3>{1, 1, 1})) << "while items remain, one of each";
    }
    // 0.2, 0.8 x 0.4 and 0.8 x 0.6; 6000 draws put three standard deviations near 0.016.
    EXPECT_NEAR(seen[0] / double(kDraws), 0.20, 0.02);
    EXPECT_NEAR(seen[2] / double(kDraws), 0.32, 0.02);
    EXPECT_NEAR(seen[1] / double(kDraws), 0.48, 0.02);
}

TEST(BonusCards, APickFlipsTheOthersAndGetThenTheOfferedCardsAndContinueGoHome) {
    RewardFixture f([](GameConfig& c) {
        c.application.enableAds = true;
        c.ui.bonusCardItemDropRate = 0.0f;  // the item lands on another card
        // With the item rate at 0, this rate of 1 makes the picked card the big one, so the payout
        // is known to be coins.
        c.ui.bonusCardGemBestGemDropRate = 1.0f;
    });
    const std::uint64_t before = f.h.datas().softCurrency();
    auto* panel = f.Open<BonusCardsPanel>();
    f.h.Seconds(0.6);
    BonusCard* picked = panel->m_bonusCardArray[1].get();
    f.Tap(picked->m_mainCardPushBtn.get());
    f.Tap(panel->m_bonusCardArray[0]->m_mainCardPushBtn.get());  // a second pick deals nothing
    EXPECT_EQ(picked->rewardType, Type::BIG_SOFT);
    f.h.Seconds(2.5);
    for (auto& card : panel->m_bonusCardArray) EXPECT_TRUE(card->isFaceUp());
    ASSERT_TRUE(f.Shown(panel->m_getBtn.get()));
    EXPECT_FALSE(f.Shown(panel->m_autoEquipBtn.get())) << "coins need no equipping";
    f.Tap(panel->m_getBtn.get());
    // The second tap must not pay again; the balance and the single payout entry below check that.
    f.Tap(panel->m_getBtn.get());
    f.h.Seconds(2.0);
    EXPECT_EQ(f.h.datas().softCurrency(), before + static_cast<std::uint64_t>(picked->gemValue));
    ASSERT_EQ(RewardLog::payouts().size(), 1u);
    // With ads on, taking the reward does not end the visit, since the other cards can still be
    // offered.
    EXPECT_TRUE(f.Shown(panel->m_continueBtn.get()));

    // Which of the two remaining cards holds the item depends on a draw, so it is searched for by
    // type.
    BonusCard* itemCard = nullptr;
    for (auto& card : panel->m_bonusCardArray) {
        if (card->rewardType == Type::ITEM) itemCard = card.get();
    }
    ASSERT_NE(itemCard, nullptr);
    ASSERT_TRUE(f.Shown(itemCard->m_AnotherCardFreeRVBtn.get()));
    // Screen y grows upwards here, so a top edge below the card's bottom edge means no overlap.
    EXPECT_LT(itemCard->m_AnotherCardFreeRVBtnRect->GetScreenRect().yMax(), itemCard->m_cardTfm->GetScreenRect().yMin())
        << "the offer slides in under its card";
    f.Tap(itemCard->m_AnotherCardFreeRVBtn.get());
    f.h.Seconds(1.5);
    EXPECT_TRUE(f.Shown(panel->m_autoEquipBtn.get()));
    EXPECT_TRUE(panel->autoEquip()) << "the equip toggle starts ticked";
    // The same button now claims the item. As the toggle is left ticked, the item must end up both
    // unlocked and equipped.
    f.Tap(panel->m_getBtn.get());
    f.h.Seconds(2.0);
    const UnlockableContent* item = panel->currentItemReward();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(f.h.datas().IsContentUnlocked(item));
    EXPECT_EQ(f.h.datas().GetCurrentUnlockableContent(item->unlockableContentType), item);
    f.Tap(panel->m_continueBtn.get());
    f.h.Seconds(1.5);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<Home>());
}

// The counterpart of the visit above: with no offers to make, the panel goes home by itself after
// the reward and Continue is not shown.
TEST(BonusCards, WithoutAdsOneCardIsTakenAndTheVisitEnds) {
    RewardFixture f([](GameConfig& c) { c.application.enableAds = false; });
    auto* panel = f.Open<BonusCardsPanel>();
    f.h.Seconds(0.6);
    f.Tap(panel->m_bonusCardArray[2]->m_mainCardPushBtn.get());
    f.h.Seconds(2.5);
    f.Tap(panel->m_getBtn.get());
    f.h.Seconds(2.0);
    EXPECT_FALSE(f.Shown(panel->m_continueBtn.get()));
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<Home>());
}

}  // namespace Quillo::test::bonuscards
