// The shop: its tab contents and pages, the random unlock and its two prices, the free coins, RV
// items, equipping (in the preview and on the runner), the preview camera's viewpoints and the
// page dots and arrows, driven through the home screen's shop button and real presses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/scenes/MainSceneManager.h"
#include "game/core/RewardLog.h"
#include "game/level/RunnerLevel.h"
#include "game/meta/PagePoint.h"
#include "game/meta/PagePointManager.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/ShopPreviewContainer.h"
#include "game/meta/ShopTabBtn.h"
#include "game/meta/SkinBtn.h"
#include "game/player/PlayerController.h"
#include "game/player/SlideArea.h"
#include "game/player/WornContent.h"
#include "game/screens/MainPanel.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/ui/PushButton.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test::shop {

using Scene::MainScene::UI::MainPanel;
using Scene::MainScene::UI::PagePointManager;
using Scene::MainScene::UI::ShopPanel;
using Scene::MainScene::UI::SkinBtn;

// The type most tests here buy and equip. Its entry is the first of the catalogue array and of the
// saved lists, and its tab is tab 0, the one the shop opens on.
constexpr auto T1 = UnlockableContentType::TYPE1;

// The booted game on its home screen; `prepare` may change the catalogue, the configuration or the
// save before the boot reads them.
struct ShopFixture {
    // The hook gets the harness before the boot, so it can edit the catalogue or configuration.
    // Changes through d() belong after construction, and before OpenShop() if the shop is to be
    // built from them.
    explicit ShopFixture(const std::function<void(GameHarness&)>& prepare = {}) {
        if (prepare) prepare(h);
        h.BootAndSettle();
        h.Seconds(1.2);  // the launch cover has faded and the home screen has shown
    }
    // Null when the current scene is not the main one. home() and OpenShop() use the result
    // directly, so they are for tests that stay in the main scene.
    Scene::MainScene::UI::MainSceneUIManager* ui() const {
        auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
        return manager ? manager->UI() : nullptr;
    }
    MainPanel* home() const { return ui()->GetPanel<MainPanel>(); }
    // Goes through the home screen's real button, then lets 0.7 s pass for the change of screen.
    // The panel comes from a lookup by type, which does not prove that it is showing; a test that
    // depends on this compares it with currentPanel().
    ShopPanel* OpenShop() {
        GameHarness::Tap(home()->m_shopBtn.get());
        h.Seconds(0.7);
        return ui()->GetPanel<ShopPanel>();
    }
    // Asks for the whole chain of parents, so a button under a hidden container counts as not
    // shown, and so does null.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // Searches only the buttons the shop holds now, matching by item rather than by position. Null
    // means the item has no button at the moment, which the case without ads relies on.
    SkinBtn* ButtonOf(const ShopPanel& shop, const UnlockableContent* content) const {
        for (const auto& b : shop.skinBtns()) {
            if (b && b->CompareItem(content)) return b.get();
        }
        return nullptr;
    }
    GameDatas& d() const { return h.datas(); }

    GameHarness h;
};

// Builds a small catalogue from (claim kind, count) pairs, keeping their order. Each item is named
// by the kind's number and its place in the run, so two items of one kind end in "-0" and "-1". An
// empty list gives an empty catalogue.
UnlockableContentInfo Info(std::initializer_list<std::pair<ClaimType, int>> runs) {
    UnlockableContentInfo info;
    for (auto [claim, count] : runs) {
        for (int i = 0; i < count; ++i) {
            UnlockableContent c;
            c.name = std::to_string(static_cast<int>(claim)) + "-" + std::to_string(i);
            c.claimType = claim;
            info.unlockableContentArray.push_back(c);
        }
    }
    return info;
}

TEST(ShopTabContent, ListsByClaimKindAndCountsPagesOverEveryList) {
    struct Case {
        UnlockableContentInfo info;
        int pages;
    };
    // The lists share pages instead of following one another: in the first row the 3 RV items add
    // nothing to the 2 pages of the 12 ordinary ones. In the second, 4 ordinary items would fit on
    // one page, and the 5 VIP items raise the count to 3. No items means 0 pages, not 1.
    const Case cases[] = {
        {Info({{ClaimType::Shop, 12}, {ClaimType::RV, 3}}), 2},   // 12 ordinary over pages of 10
        {Info({{ClaimType::Shop, 4}, {ClaimType::VIP, 5}}), 3},   // the hidden VIP items still count
        {Info({{ClaimType::RV, 1}}), 1},
        {Info({}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopPanel::ShopTabContent(c.info, 10).pageCount, c.pages);

    // The kinds go in out of order on purpose, Tournament first and Shop third, so the expected
    // order below can only come from sorting by kind. The Premium item is expected in the VIP
    // list.
    const UnlockableContentInfo mixed =
        Info({{ClaimType::Tournament, 1}, {ClaimType::Mission, 1}, {ClaimType::Shop, 2}, {ClaimType::Premium, 1}, {ClaimType::RV, 1}});
    const ShopPanel::ShopTabContent tab(mixed, 10);
    std::vector<ClaimType> order;
    for (const UnlockableContent* c : tab.m_classic_Assets) order.push_back(c->claimType);
    EXPECT_EQ(order, (std::vector<ClaimType>{ClaimType::Shop, ClaimType::Shop, ClaimType::Mission, ClaimType::Tournament}));
    EXPECT_EQ(tab.m_RV_Assets.size(), 1u);
    EXPECT_EQ(tab.m_VIP_Assets.size(), 1u);
}

// First buy at the first-buy price (a balance of exactly the price pays it), saved at once, then
// the classic price; a balance below it is never charged and is offered the free coins.
TEST(Shop, RandomUnlockWalksFromTheFirstBuyToTheClassicPrice) {
    ShopFixture f;
    const UnlockableContentInfo& hats = f.h.content.assets->unlockableContentInfoArray[0];
    ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(hats.firstBuyPrice));
    ShopPanel* shop = f.OpenShop();
    // Checked before any press, because OpenShop() returns the panel even if the tap did not bring
    // it up.
    ASSERT_EQ(f.ui()->currentPanel(), shop);
    ASSERT_EQ(shop->currentTabIndex(), 0);
    EXPECT_EQ(shop->currentPrice(), hats.firstBuyPrice);
    EXPECT_EQ(shop->m_randomBuyBtn->Text(), std::to_string(hats.firstBuyPrice));
    EXPECT_EQ(shop->m_randomBuyBtn->gameObject()->name(), "Shop_UnlockRndBtn_TYPE1");
    EXPECT_TRUE(shop->m_randomBuyBtn->isInteractable());
    EXPECT_FALSE(f.Shown(shop->m_freeMoneyRVBtn.get()));

    GameHarness::Tap(shop->m_randomBuyBtn.get());
    EXPECT_EQ(f.d().softCurrency(), 0u);
    // The save starts with one owned item, and a purchase is appended after it, so the list now
    // has two entries and owned[1] is the new one.
    const std::vector<int> owned = f.d().GetUnlockableContentSaveArray(T1);
    ASSERT_EQ(owned.size(), 2u);
    const UnlockableContent* bought = f.d().GetUnlockableContent(T1, owned[1]);
    EXPECT_EQ(bought->claimType, ClaimType::Shop);
    ASSERT_EQ(RewardLog::purchases().size(), 1u);
    EXPECT_EQ(RewardLog::purchases()[0].price, static_cast<std::uint64_t>(hats.firstBuyPrice));
    // No frame has been stepped since the tap, so what is loaded here was written by the purchase
    // itself.
    const GameDatas::SavedDatas saved = GameDatas::SavedDatas::LoadDatas();
    EXPECT_EQ(saved.unlockableContentDataList[0].unlockedContentList, owned) << "on disk before any debounce";
    EXPECT_EQ(saved.softCurrency, 0u);

    // Payment, ownership and the save are settled at the tap; only the equipping waits for the
    // animation. Until that ends the shop takes no clicks, hence the wait before the selectors are
    // compared.
    EXPECT_FALSE(shop->CanClick()) << "the unlock animation holds the shop";
    f.h.Seconds(2.0);
    EXPECT_TRUE(shop->CanClick());
    EXPECT_EQ(f.d().GetCurrentUnlockableContent(T1), bought) << "the animation equips it";
    ASSERT_NE(f.ButtonOf(*shop, bought), nullptr);
    EXPECT_TRUE(f.ButtonOf(*shop, bought)->m_selector->activeSelf());
    // Item 0 was the one equipped at the start; exactly one of the two buttons may carry the
    // selector.
    EXPECT_FALSE(f.ButtonOf(*shop, f.d().GetUnlockableContent(T1, 0))->m_selector->activeSelf());

    EXPECT_EQ(shop->currentPrice(), hats.classicBuyPrice);
    // The first purchase left the balance at 0, so this puts it one coin short. The shop stays
    // open, which shows that the buttons follow the balance without a reopening.
    ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(hats.classicBuyPrice - 1));
    EXPECT_FALSE(shop->m_randomBuyBtn->isInteractable());
    EXPECT_TRUE(f.Shown(shop->m_freeMoneyRVBtn.get()));
    shop->OnClickRandomUnlock();  // however it is reached, a price above the balance is not paid
    EXPECT_EQ(f.d().softCurrency(), static_cast<std::uint64_t>(hats.classicBuyPrice - 1));
    EXPECT_EQ(f.d().GetUnlockableContentSaveArray(T1).size(), 2u);

    GameHarness::Tap(shop->m_freeMoneyRVBtn.get());
    // The gift is paid within the tap, with no time stepped. Being at least one coin, it lifts the
    // balance from classicBuyPrice - 1 to the price or above, so the buy button comes back and the
    // offer goes.
    EXPECT_EQ(f.d().softCurrency(), static_cast<std::uint64_t>(hats.classicBuyPrice - 1) + f.h.content.config->ui.softGainWithFreeRV);
    EXPECT_TRUE(shop->m_randomBuyBtn->isInteractable());
    EXPECT_FALSE(f.Shown(shop->m_freeMoneyRVBtn.get()));
}

TEST(Shop, ATypeWithNothingLeftToBuyHidesBothButtons) {
    ShopFixture f;
    const auto& hats = f.d().GetUnlockableContentArray(T1);
    // Only the Shop kind is unlocked, by its index in the type's array. Items of other kinds stay
    // locked, which shows that they do not keep the random purchase on sale.
    for (std::size_t i = 0; i < hats.size(); ++i) {
        if (hats[i].claimType == ClaimType::Shop) f.d().UnlockContent(T1, static_cast<int>(i));
    }
    ShopPanel* shop = f.OpenShop();
    EXPECT_FALSE(f.Shown(shop->m_randomBuyBtn.get()));
    EXPECT_FALSE(f.Shown(shop->m_freeMoneyRVBtn.get()));
    // What is left to buy is judged per type: the second tab sells although the first is sold out.
    GameHarness::Tap(shop->tabBtns()[1]->m_pushBtn.get());
    EXPECT_TRUE(f.Shown(shop->m_randomBuyBtn.get())) << "the next type still sells";
}

// The home screen's badge follows the balance against the cheapest purchase on offer.
TEST(Shop, TheHomeBadgeShowsOnceAPurchaseIsAffordable) {
    ShopFixture f;
    auto* badge = f.home()->m_shopBtn->m_notificationParent.get();
    EXPECT_FALSE(badge->activeSelf());
    // One coin short of the 500 that the cheapest purchase costs; the next single coin must switch
    // the badge on, with no frame in between.
    ApplicationManager::AddSoftCurrency(499);
    EXPECT_FALSE(badge->activeSelf());
    ApplicationManager::AddSoftCurrency(1);
    EXPECT_TRUE(badge->activeSelf()) << "500 buys the first hat or outfit";
}

struct RVCase {
    const char* name;
    bool ads;
};
class ShopRVLine : public ::testing::TestWithParam<RVCase> {};

TEST_P(ShopRVLine, UnlocksAndEquipsOnAPressOrIsLeftOutWithoutAds) {
    // The ads flag is set before the boot, so the shop is built with it from the start.
    ShopFixture f([&](GameHarness& h) { h.content.config->application.enableAds = GetParam().ads; });
    ShopPanel* shop = f.OpenShop();
    const auto& tab = shop->tabContents()[0];
    ASSERT_EQ(tab.m_RV_Assets.size(), 1u);
    // Holds in both cases: leaving the RV item out without ads does not change the page count.
    EXPECT_EQ(shop->currentTabPageCount(), tab.pageCount);
    SkinBtn* rv = f.ButtonOf(*shop, tab.m_RV_Assets[0]);
    // Without ads there is no button to press, so the case ends once the item and its whole row
    // are seen to be absent.
    if (!GetParam().ads) {
        EXPECT_EQ(rv, nullptr);
        EXPECT_FALSE(f.Shown(shop->m_RVSkinBtnParent.get()));
        return;
    }
    ASSERT_NE(rv, nullptr);
    // The name joins the type, the index in its list and the suffix: TYPE1 and 0 give "TYPE10",
    // not a tenth type.
    EXPECT_EQ(rv->gameObject()->name(), "Shop_TYPE10Btn_RV");
    EXPECT_TRUE(rv->m_rvCache->activeSelf());
    GameHarness::Tap(rv);
    // As with a purchase, ownership comes with the tap, while the equipping is checked only after
    // the animation's 2 s.
    EXPECT_TRUE(f.d().IsContentUnlocked(tab.m_RV_Assets[0]));
    f.h.Seconds(2.0);
    EXPECT_EQ(f.d().GetCurrentUnlockableContent(T1), tab.m_RV_Assets[0]);
    EXPECT_FALSE(rv->m_rvCache->activeSelf());
    EXPECT_TRUE(rv->m_selector->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, ShopRVLine, ::testing::Values(RVCase{"WithAds", true}, RVCase{"WithoutAds", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Equipping in the shop dresses the preview and the runner of the next run; the camera jumps
// between the worn tabs and flies to and from the effects' stand.
TEST(Shop, EquipDressesThePreviewAndTheRunnerAndTheCameraFollowsTheTabs) {
    ShopFixture f;
    // Granted before the shop opens, so its button is built as an owned one, with the information
    // shown and the lock hidden, and no purchase is needed.
    f.d().UnlockContent(T1, 1);
    ShopPanel* shop = f.OpenShop();
    const UnlockableContent* straw = f.d().GetUnlockableContent(T1, 1);
    SkinBtn* strawBtn = f.ButtonOf(*shop, straw);
    ASSERT_NE(strawBtn, nullptr);
    EXPECT_TRUE(strawBtn->m_infoContainer->activeSelf());
    EXPECT_FALSE(strawBtn->m_lockContainer->activeSelf());
    // Pressing an owned item equips it within the tap; there is no animation to wait for, unlike a
    // fresh unlock.
    GameHarness::Tap(strawBtn);
    EXPECT_EQ(f.d().GetCurrentUnlockableContent(T1), straw);
    EXPECT_TRUE(strawBtn->m_selector->activeSelf());
    const auto& rig = *shop->m_shopPreviewContainer;
    // The preview and the runner each have their own WornContent, so both are asked. Comparing
    // pointers shows that they wear the very catalogue entry, not one that looks alike.
    EXPECT_EQ(rig.charaPreviewRotTfm->GetComponentInChildren<WornContent>()->wornContent(T1), straw);
    auto* level = dynamic_cast<RunnerLevel*>(GameManager::Instance()->currentLevel());
    ASSERT_TRUE(level && level->player());
    EXPECT_EQ(level->player()->GetComponentInChildren<WornContent>()->wornContent(T1), straw);

    // Compares world positions within a thousandth of a unit, so rounding at the end of a flight
    // does not matter.
    auto atTarget = [&](int tab) {
        return glm::distance(rig.previewCameraTfm->transform()->position(), rig.camTargetTfmArray[static_cast<std::size_t>(tab)]->transform()->position()) < 1e-3f;
    };
    EXPECT_TRUE(atTarget(0));
    EXPECT_EQ(shop->currentRotTfm(), rig.charaPreviewRotTfm.get());
    GameHarness::Tap(shop->tabBtns()[1]->m_pushBtn.get());
    EXPECT_TRUE(atTarget(1)) << "from one worn type to another at once";
    // The open tab's own button is disabled, so it cannot be selected twice, and the tab just left
    // is enabled again.
    EXPECT_FALSE(shop->tabBtns()[1]->IsInteractable());
    EXPECT_TRUE(shop->tabBtns()[0]->IsInteractable());
    // The third tab's item is not worn but stands apart, so the camera has to travel. What a drag
    // turns changes at once, before the camera arrives.
    GameHarness::Tap(shop->tabBtns()[2]->m_pushBtn.get());
    EXPECT_TRUE(shop->cameraFlying());
    EXPECT_FALSE(atTarget(2));
    EXPECT_EQ(shop->currentRotTfm(), rig.notOnCharacterItemPreviewRotTfmArray[2].get());
    // The wait is taken from the rig's own tween time plus a margin, so a change of that duration
    // does not break the test.
    f.h.Seconds(rig.camTweenDuration + 0.3);
    EXPECT_TRUE(atTarget(2));
    EXPECT_NE(shop->previewObject(2), nullptr) << "the equipped effect is spawned on its stand";
    // Only the start of the way back is checked: it flies as well, and the character is again what
    // turns.
    GameHarness::Tap(shop->tabBtns()[0]->m_pushBtn.get());
    EXPECT_TRUE(shop->cameraFlying());
    EXPECT_EQ(shop->currentRotTfm(), rig.charaPreviewRotTfm.get());

    GameHarness::Tap(shop->m_homeBtn.get());
    f.h.Seconds(1.0);
    EXPECT_EQ(f.ui()->currentPanel(), f.home());
    EXPECT_FALSE(rig.gameObject()->activeSelf()) << "the preview camera stops with the shop";
    // Closing the shop empties its button list, so a button must be looked up again after a
    // reopening.
    EXPECT_TRUE(shop->skinBtns().empty());
}

// Twenty ordinary hats make two pages: dots and arrows follow, and the arrows wrap.
TEST(Shop, PagesSplitTheGridAndTheArrowsWrap) {
    ShopFixture f([](GameHarness& h) {
        auto& hats = h.content.assets->unlockableContentInfoArray[0].unlockableContentArray;
        // A copy, not a reference: push_back may move the array's storage, and a reference into it
        // would then dangle while the loop still reads from it.
        const UnlockableContent straw = hats[1];
        for (int i = 0; i < 10; ++i) {
            hats.push_back(straw);
            // Each copy gets its own number, so the ten added items differ by name.
            hats.back().name += " " + std::to_string(i);
        }
    });
    ShopPanel* shop = f.OpenShop();
    ASSERT_EQ(shop->currentTabPageCount(), 2);
    const PagePointManager& dots = *shop->m_pagePointManager;
    // Gives the number of active dots and the index of the current one, -1 if none is marked.
    // Inactive dots are skipped, since the manager may hold more than the tab has pages.
    auto current = [&] {
        int at = -1, active = 0;
        for (std::size_t i = 0; i < dots.points().size(); ++i) {
            if (!dots.points()[i]->gameObject()->activeSelf()) continue;
            ++active;
            if (dots.points()[i]->IsCurrent()) at = static_cast<int>(i);
        }
        return std::pair{active, at};
    };
    // The shop keeps RV buttons in the same list as the grid's, so they are left out here to count
    // the ordinary items alone.
    auto gridNames = [&] {
        std::vector<std::string> names;
        for (const auto& b : shop->skinBtns()) {
            if (b->claimType() != ClaimType::RV) names.push_back(b->gameObject()->name());
        }
        return names;
    };
    EXPECT_EQ(current(), (std::pair{2, 0}));
    EXPECT_EQ(gridNames().size(), 10u);
    EXPECT_EQ(gridNames().front(), "Shop_TYPE10Btn");
    EXPECT_TRUE(f.Shown(shop->m_RVSkinBtnParent.get()));
    EXPECT_FALSE(f.Shown(shop->m_leftArrowBtn.get()));
    GameHarness::Tap(shop->m_rightArrowBtn.get());
    EXPECT_EQ(shop->currentPageIndex(), 1);
    EXPECT_EQ(current(), (std::pair{2, 1}));
    // 10 buttons on the first page and 9 on this one make 19 ordinary items, short of the 20 that
    // would fill both pages.
    EXPECT_EQ(gridNames().size(), 9u);
    // Numbering runs on across pages: this is TYPE1 with index 10, the eleventh item, where the
    // first page began with index 0.
    EXPECT_EQ(gridNames().front(), "Shop_TYPE110Btn");
    EXPECT_FALSE(f.Shown(shop->m_RVSkinBtnParent.get())) << "the one RV item is on the first page";
    EXPECT_TRUE(f.Shown(shop->m_leftArrowBtn.get()));
    EXPECT_FALSE(f.Shown(shop->m_rightArrowBtn.get()));
    // Called directly because the right arrow is hidden on the last page and cannot be tapped. The
    // handlers wrap all the same: from 1 forward to 0, then from 0 back to 1.
    shop->OnClickRightArrow();
    EXPECT_EQ(shop->currentPageIndex(), 0) << "past the last page, the first";
    shop->OnClickLeftArrow();
    EXPECT_EQ(shop->currentPageIndex(), 1) << "before the first page, the last";
}

// A drag on the picture turns the model with the finger and holds the automatic turn until a while
// after it ends; the back key leaves the shop for the home screen.
TEST(Shop, ADragTurnsThePreviewAndHoldsTheAutomaticTurn) {
    ShopFixture f;
    ShopPanel* shop = f.OpenShop();
    engine::Transform* turn = shop->currentRotTfm()->transform();
    // The angle between the given rotation and the present one, in degrees and without a sign: the
    // checks below see how far the model turned, not which way.
    auto turnedSince = [&](const glm::quat& from) { return glm::degrees(glm::angle(glm::inverse(from) * turn->localRotation())); };
    auto& events = engine::ui::EventSystem::Get();
    // Brings the layout up to date before the picture's screen rectangle is read for the place to
    // press.
    engine::ui::UISystem::Get().UpdateCanvases();
    const glm::vec2 at = shop->m_slideAreaPreview->rectTransform()->GetScreenRect().center();
    // The pointer number is arbitrary, but press, move and release must share it to count as one
    // drag.
    events.InjectPointerDown(7, at);
    // The press gets a frame of its own before the reference rotation is taken, so the first check
    // measures only what the move causes.
    f.h.Frames(1);
    glm::quat before = turn->localRotation();
    events.InjectPointerMove(7, at + glm::vec2(120, 0));
    f.h.Frames(2);
    EXPECT_GT(turnedSince(before), 10.0f) << "the model follows the drag";
    // The reference is taken again after the drag; over the next 30 frames an automatic turn would
    // show up against it.
    before = turn->localRotation();
    f.h.Frames(30);
    EXPECT_NEAR(turnedSince(before), 0.0f, 1e-3f) << "a finger held still holds the model still";
    events.InjectPointerUp(7, at + glm::vec2(120, 0));
    // Stops half a second before the delay runs out. The 1.5 s that follow end one second past it,
    // time enough for the automatic turn to exceed 5 degrees.
    f.h.Seconds(shop->m_autoRotDelay - 0.5);
    EXPECT_NEAR(turnedSince(before), 0.0f, 1e-3f) << "the automatic turn waits after a drag";
    f.h.Seconds(1.5);
    EXPECT_GT(turnedSince(before), 5.0f) << "then it resumes";

    f.ui()->Back();
    f.h.Seconds(1.0);
    EXPECT_EQ(f.ui()->currentPanel(), f.home());
}

}  // namespace Quillo::test::shop
