// The chest room in the booted game: how the chests are dealt, what opening them pays, and how the
// room ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/ChestBehaviour.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/screens/MainPanel.h"
#include "game/ui/PushButton.h"
#include "tests/content/meta/RewardFixture.h"

namespace Quillo::test::chestroom {

using Scene::MainScene::UI::ChestRoomPanel;
using Scene::MainScene::UI::ItemUnlockPopup;
using Chest = UI::ChestBehaviour;
using Home = Scene::MainScene::UI::MainPanel;

// The steps named add up to 3 x 0.3 + 1 = 1.9 s; the rest leaves time for the chests to become
// ready.
constexpr double kIntro = 3.0;  // three keys 0.3 s apart, then a second before the chests open

// Eight different amounts, one for each chest besides the best one, in ascending order so that a
// sorted deal can be compared directly.
const std::vector<int> kCoins{11, 22, 33, 44, 55, 66, 77, 88};

// A summary of how the room dealt its nine chests, for checks that do not depend on which chest
// got what.
struct Deal {
    int items = 0;
    int best = 0;
    std::vector<int> coins;  // of the other chests
};

// Items are counted over all chests, the best one included, while coins leave the best one out. An
// amount in the best chest therefore never mixes with the configured list.
Deal Dealt(const ChestRoomPanel& room) {
    Deal d;
    for (const auto& c : room.m_chestBehaviours) {
        if (c->isBestReward()) ++d.best;
        if (c->rewardType() == Chest::RewardType::ITEM) ++d.items;
        if (!c->isBestReward()) d.coins.push_back(c->coins());
    }
    return d;
}

TEST(ChestRoom, TheOtherChestsHoldEveryConfiguredAmountOnceAndTheBestOneTheFirstItem) {
    // Set before the panel opens, because the chests are already dealt when Open returns.
    RewardFixture f([](GameConfig& c) {
        c.ui.chestSmallCoinsGainArray = kCoins;
        c.ui.firstChestItemTypeIndex = 1;
        c.ui.firstChestItemIndex = 2;
    });
    engine::Random::InitState(7);
    auto* room = f.Open<ChestRoomPanel>();
    ASSERT_EQ(room->m_chestBehaviours.size(), 9u);
    const Deal d = Dealt(*room);
    EXPECT_EQ(d.best, 1);
    EXPECT_EQ(d.items, 1);
    std::vector<int> coins = d.coins;
    // Positions depend on the shuffle, so sorting compares the amounts alone; a repeated or
    // missing one would still show.
    std::sort(coins.begin(), coins.end());
    EXPECT_EQ(coins, kCoins) << "no amount repeats while the list lasts";
    // Both indices count from 0, so type index 1 is TYPE2 and item index 2 is the third entry.
    const UnlockableContent* first = f.h.datas().GetUnlockableContent(UnlockableContentType::TYPE2, 2);
    EXPECT_EQ(room->winnable(), first);
    EXPECT_EQ(room->bestRewardType(), ChestRoomPanel::RewardType::ITEM);
}

TEST(ChestRoom, ContentFaultsFallBackWithOneLineEach) {
    struct Case {
        const char* name;
        std::vector<int> coins;
        int firstType, firstIndex;
        bool allOwned;
        const char* line;
    };
    // The second row combines an empty list with a full collection, so the room has neither
    // amounts nor items to draw on. The short-list row still expects one item, although its first
    // item is -1, -1.
    const std::vector<Case> cases{
        {"short list", {10, 20}, -1, -1, false, "chestSmallCoinsGainArray holds 2 amounts for 8 chests"},
        {"empty list", {}, -1, -1, true, "chestSmallCoinsGainArray holds 0 amounts"},
        {"first item out of range", kCoins, 1, 99, false, "the first chest item (1, 99) is not in the catalogue"},
    };
    for (const Case& c : cases) {
        // Declared before the fixture, so lines written at any point from boot to the deal are
        // counted.
        engine::LogCapture log;
        RewardFixture f(
            [&](GameConfig& config) {
                config.ui.chestSmallCoinsGainArray = c.coins;
                config.ui.firstChestItemTypeIndex = c.firstType;
                config.ui.firstChestItemIndex = c.firstIndex;
            },
            [&](GameDatas& d) {
                // Unlocking the entire catalogue leaves no item to win, which is what turns the
                // best reward into coins.
                if (!c.allOwned) return;
                for (int t = 0; t < 3; ++t) {
                    const auto type = static_cast<UnlockableContentType>(t);
                    for (std::size_t i = 0; i < d.GetUnlockableContentArray(type).size(); ++i) d.UnlockContent(type, static_cast<int>(i));
                }
            });
        auto* room = f.Open<ChestRoomPanel>();
        EXPECT_EQ(log.Count(c.line), 1) << c.name;
        const Deal d = Dealt(*room);
        EXPECT_EQ(d.best, 1) << c.name;
        // Chests that the list cannot supply must still get a positive amount; with 2 amounts for
        // 8 chests, 6 depend on this.
        for (int coins : d.coins) EXPECT_GT(coins, 0) << c.name << ": every chest holds something";
        if (c.allOwned) {
            EXPECT_EQ(room->bestRewardType(), ChestRoomPanel::RewardType::SOFTCURRENCY) << c.name;
            EXPECT_EQ(d.items, 0) << c.name;
        } else {
            EXPECT_EQ(d.items, 1) << c.name;
        }
    }
}

TEST(ChestRoom, ThreeKeysOpenThreeChestsAndWithoutAdsTheRoomGoesHome) {
    RewardFixture f(
        [](GameConfig& c) {
            c.application.enableAds = false;
            c.ui.chestSmallCoinsGainArray = kCoins;
        },
        [](GameDatas& d) {
            d.SetKeyCount(3);
            // Nothing left to win: every chest holds coins.
            for (int t = 0; t < 3; ++t) {
                const auto type = static_cast<UnlockableContentType>(t);
                for (std::size_t i = 0; i < d.GetUnlockableContentArray(type).size(); ++i) d.UnlockContent(type, static_cast<int>(i));
            }
        });
    const std::uint64_t before = f.h.datas().softCurrency();
    auto* room = f.Open<ChestRoomPanel>();
    // Tapped before any time has passed, while the keys are still being shown.
    f.Tap(room->m_chestBehaviours[0].get());
    EXPECT_FALSE(room->m_chestBehaviours[0]->isRevealed()) << "no chest opens during the intro";
    f.h.Seconds(kIntro);
    std::uint64_t expected = 0;
    for (int i : {0, 4, 8}) {
        Chest* chest = room->m_chestBehaviours[static_cast<std::size_t>(i)].get();
        f.Tap(chest);
        f.Tap(chest);  // a second tap on an open chest spends nothing
        // Added once for two taps, so a chest that paid twice would break the balance check. One
        // of the three may be the best chest; as nothing is left to win, it holds coins like the
        // rest.
        expected += static_cast<std::uint64_t>(chest->coins());
        EXPECT_TRUE(chest->isRevealed());
        EXPECT_EQ(chest->state(), "open_coins");
        f.h.Seconds(0.8);
    }
    // With the stored count down to 0, this shows that the repeated taps cost no key.
    EXPECT_EQ(room->usedKeys(), 3);
    EXPECT_EQ(f.h.datas().keyCount(), 0);
    f.Tap(room->m_chestBehaviours[2].get());
    EXPECT_FALSE(room->m_chestBehaviours[2]->isRevealed()) << "out of keys";
    // Without ads there are no further keys to offer, so the room has to close by itself in this
    // time.
    f.h.Seconds(3.5);
    EXPECT_EQ(f.h.datas().softCurrency(), before + expected);
    // One payout entry per opened chest; the refused fourth chest adds none.
    EXPECT_EQ(RewardLog::payouts().size(), 3u);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<Home>());
}

TEST(ChestRoom, TheItemChestOpensTheFreeClaimAndTheMoreKeysOfferComesOnce) {
    RewardFixture f([](GameConfig& c) {
        c.application.enableAds = true;
        c.ui.chestSmallCoinsGainArray = kCoins;
        // Index 0 is TYPE1, so the unlock check below looks for item 3 of that type.
        c.ui.firstChestItemTypeIndex = 0;
        c.ui.firstChestItemIndex = 3;
    });
    auto* room = f.Open<ChestRoomPanel>();
    f.h.Seconds(kIntro);
    // The best chest's place is drawn, so it is found by its flag. Opening it uses the first of
    // the three keys.
    Chest* best = nullptr;
    for (auto& c : room->m_chestBehaviours) {
        if (c->isBestReward()) best = c.get();
    }
    ASSERT_NE(best, nullptr);
    f.Tap(best);
    EXPECT_TRUE(room->m_bestRewardCheck->gameObject()->activeSelf());
    f.h.Seconds(1.6);
    auto* popup = f.ui()->GetPopup<ItemUnlockPopup>();
    ASSERT_TRUE(f.Shown(popup));
    // The first item can be claimed for free, so the plain button is shown and the rewarded one is
    // not.
    EXPECT_TRUE(f.Shown(popup->m_simpleClaimBtn.get()));
    EXPECT_FALSE(f.Shown(popup->m_claimRVBtn.get()));
    EXPECT_TRUE(popup->AutoEquip());
    f.Tap(popup->m_simpleClaimBtn.get());
    f.h.Seconds(2.0);
    EXPECT_FALSE(f.Shown(popup));
    EXPECT_TRUE(f.h.datas().IsContentUnlocked(UnlockableContentType::TYPE1, 3));
    // The toggle was left ticked, so the claim also has to make the item the current one.
    EXPECT_EQ(f.h.datas().GetCurrentUnlockableContent(UnlockableContentType::TYPE1), best->skin());
    EXPECT_TRUE(f.h.datas().haveGotFirstChestSkin());

    // Two more keys, then the offer of three more, taken once; six chests end the room.
    int opened = 1;
    // The count starts at 1 for the best chest, which is skipped here as already revealed. Two
    // more chests use up the keys, the offer adds three, and those bring the total to 6.
    for (auto& c : room->m_chestBehaviours) {
        if (c->isRevealed()) continue;
        // Checked before the keys: after the sixth chest none remain, and the loop would otherwise
        // tap the offer a second time.
        if (opened == 6) break;
        if (room->remainingKeys() == 0) {
            f.Tap(room->m_rewardedKeysButton.get());
            f.h.Seconds(0.6);
            ASSERT_EQ(room->remainingKeys(), 3);
        }
        f.Tap(c.get());
        ++opened;
        f.h.Seconds(1.0);
    }
    EXPECT_EQ(room->usedKeys(), 6);
    // The offer has been used up, so even with ads on the room now ends by itself.
    f.h.Seconds(3.0);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<Home>());
}

}  // namespace Quillo::test::chestroom
