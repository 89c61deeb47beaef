// The lose popup in the booted game: which offer it makes for the configuration, the saved flags
// and VIP status, and where each button leads, pressed with real pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Level.h"
#include "game/ui/PushButton.h"
#include "tests/content/screens/ScreensFixture.h"

namespace Quillo::test::losepopup {

using ::Quillo::UI::PushButton;
using State = GameManager::GameState;

// The names of the popup's active buttons.
std::vector<std::string> ActiveButtons(const Scene::MainScene::UI::LosePopup& p) {
    // The names come out in the order of the table below, so the expected lists must follow it:
    // the offer first, then noThanks.
    std::vector<std::string> out;
    const std::pair<const engine::Ref<PushButton>*, const char*> all[] = {
        {&p.m_retryRVBtn, "retryRV"},   {&p.m_retryFakeRVBtn, "retryFree"},   {&p.m_retryVIPBtn, "retryVIP"},
        {&p.m_reviveRVBtn, "reviveRV"}, {&p.m_reviveFakeRVBtn, "reviveFree"}, {&p.m_reviveVIPBtn, "reviveVIP"},
        {&p.m_skipRVBtn, "skipRV"},     {&p.m_skipFakeRVBtn, "skipFree"},     {&p.m_skipVIPBtn, "skipVIP"},
        {&p.m_noThanksBtn, "noThanks"}, {&p.m_nextBtn, "next"}};
    for (const auto& [button, name] : all) {
        // An unset reference is passed over. activeSelf reads the button's own flag, so an
        // inactive parent does not keep a button out of the list.
        if (*button && (*button)->gameObject()->activeSelf()) out.emplace_back(name);
    }
    return out;
}

TEST(LosePopup, OffersTheButtonOfItsConfigurationSavedFlagsAndVipStatus) {
    using V = std::vector<std::string>;
    const struct Case {
        const char* name;
        // The cases show the order of choice. onlyNext or ads off gives next, even to a VIP;
        // otherwise skip comes before revive, and revive before retry. The kind follows: VIP
        // first, then free when freeOn is set and freeUsed is not, else RV. "skip used" has both
        // skip and freeUsed set, so it gives skipRV.
        bool onlyNext, ads, vip, freeUsed, freeOn, skip, revive;
        V first;     // the buttons as the popup opens
        // A VIP has noThanks from the start; for the other offers it joins later, and a lone next
        // stays alone.
        V at4s;      // and 4 s later
    } cases[] = {
        {"only next", true, true, false, false, true, false, true, {"next"}, {"next"}},
        {"ads off", false, false, true, false, true, true, true, {"next"}, {"next"}},
        {"vip skip", false, true, true, false, true, true, true, {"skipVIP", "noThanks"}, {"skipVIP", "noThanks"}},
        {"vip revive", false, true, true, false, true, false, true, {"reviveVIP", "noThanks"}, {"reviveVIP", "noThanks"}},
        {"vip retry", false, true, true, true, true, false, false, {"retryVIP", "noThanks"}, {"retryVIP", "noThanks"}},
        {"skip free", false, true, false, false, true, true, true, {"skipFree"}, {"skipFree", "noThanks"}},
        {"skip used", false, true, false, true, true, true, false, {"skipRV"}, {"skipRV", "noThanks"}},
        {"revive free", false, true, false, false, true, false, true, {"reviveFree"}, {"reviveFree", "noThanks"}},
        {"revive free off", false, true, false, false, false, false, true, {"reviveRV"}, {"reviveRV", "noThanks"}},
        {"retry free", false, true, false, false, true, false, false, {"retryFree"}, {"retryFree", "noThanks"}},
        {"retry used", false, true, false, true, true, false, false, {"retryRV"}, {"retryRV", "noThanks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fixture of its own, so no saved flag or popup state carries over from
        // the case before.
        ScreensFixture f([&c](GameHarness& h) {
            GameDatas::SavedDatas saved;
            saved.subscribed = c.vip;
            saved.fakeRVRetryUsed = c.freeUsed;
            GameDatas::SavedDatas::SaveDatas(saved);
            h.content.config->application.enableAds = c.ads;
            h.content.config->application.enableFakeRV = c.freeOn;
        });
        auto* popup = f.losePopup();
        // Init is passed only the skip flag, so these two switches are set on the popup
        // beforehand, to be in place when it picks the buttons.
        popup->m_showOnlyNextBtn = c.onlyNext;
        popup->m_useReviveNotRetry = c.revive;
        f.ui()->OpenPopup<ScreensFixture::LosePopup>(0, false)->Init(c.skip);
        EXPECT_EQ(ActiveButtons(*popup), c.first);
        f.h.Seconds(3.3);
        EXPECT_EQ(ActiveButtons(*popup), c.first) << "no thanks waits 3.5 s";
        f.h.Seconds(0.7);
        EXPECT_EQ(ActiveButtons(*popup), c.at4s);
        // A rewarded offer is granted on the press: its button takes touches (no video to wait for).
        for (PushButton* b : {popup->m_reviveRVBtn.get(), popup->m_retryRVBtn.get(), popup->m_skipRVBtn.get()}) {
            // At most one of the three is active, and only in the cases "skip used", "revive free
            // off" and "retry used"; the others pass through without a check.
            if (b->gameObject()->activeSelf()) {
                EXPECT_TRUE(b->isInteractable());
            }
        }
    }
}

// Every way out but revive goes home behind the fade and loads the level the progression points to.
TEST(LosePopup, RetryNoThanksNextAndSkipReloadBehindTheFade) {
    const struct Case {
        const char* name;
        bool ads, skipOffer;
        const char* press;  // "action" or "noThanks" / "next"
        int levelAfter;
        bool freeUsedAfter;  // only a retry or revive uses up the free offer
    } cases[] = {
        {"retry", true, false, "action", 0, true},
        {"no thanks", true, false, "noThanks", 0, false},
        {"next (ads off)", false, false, "next", 0, false},
        {"skip", true, true, "action", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensFixture f([&c](GameHarness& h) { h.content.config->application.enableAds = c.ads; });
        auto* popup = f.losePopup();
        // Makes retry the offer, so that "action" means the free retry button unless the case asks
        // for a skip.
        popup->m_useReviveNotRetry = false;
        f.StartRun();
        f.h.Seconds(1.0);
        // Counting starts after the boot and the start of the run, so their own level loads are
        // left out.
        int loads = 0;
        auto loaded = GameManager::onLevelLoaded.Subscribe([&loads] { ++loads; });
        f.gm().LevelFailed();
        ASSERT_EQ(f.ui()->activePopup(), popup) << "the game panel opens it on a loss";
        // The loss has already opened the popup by itself; this second Init turns its offer into a
        // skip.
        if (c.skipOffer) popup->Init(true);
        // With ads on, noThanks appears only after 3.5 s, so 4 s covers whichever button the case
        // presses. With ads off, next is there at once and 1 s will do.
        f.h.Seconds(c.ads ? 4.0 : 1.0);
        PushButton* target = std::string(c.press) == "noThanks" ? popup->m_noThanksBtn.get()
                             : std::string(c.press) == "next"   ? popup->m_nextBtn.get()
                             : c.skipOffer                       ? popup->m_skipFakeRVBtn.get()
                                                                 : popup->m_retryFakeRVBtn.get();
        // Ends the test here if the popup made another offer than the case expects, so that a tap
        // on a hidden button is not mistaken for a button leading to the wrong place.
        ASSERT_TRUE(target->gameObject()->activeInHierarchy());
        f.Tap(target);
        f.h.Seconds(2.5);
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(f.ui()->currentPanel(), f.panel());
        EXPECT_EQ(f.gm().gameState(), State::InMenu);
        ASSERT_NE(f.gm().currentLevel(), nullptr);
        EXPECT_EQ(loads, 1) << "a fresh level";
        EXPECT_EQ(f.gm().currentLevelIndex(), c.levelAfter);
        // The skip case presses a free button too, yet the flag stays false.
        EXPECT_EQ(f.h.datas().fakeRVRetryUsed(), c.freeUsedAfter);
        EXPECT_EQ(f.h.datas().totalLevelDoneCount(), c.levelAfter) << "only a skip counts the level as done";
    }
}

}  // namespace Quillo::test::losepopup
