// The home screen in the booted game: what it shows from the saved data, the world strip, the ways
// to start a run (driven by real pointer events) and what its shop and settings buttons do for now.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/player/SlideArea.h"
#include "game/screens/LevelProgressionContainer.h"
#include "game/ui/PushButton.h"
#include "tests/content/screens/ScreensFixture.h"

namespace Quillo::test::mainpanel {

using State = GameManager::GameState;

bool Near(const engine::Color& a, const engine::Color& b) { return glm::distance(a, b) < 1e-3f; }

// Counts the runs started, by any means.
struct StartCounter {
    StartCounter() { sub = GameManager::onLevelStart.Subscribe([this] { ++starts; }); }
    int starts = 0;
    engine::Subscription sub;
};

TEST(MainPanel, ShowsTheSavedPlayerKeysAndTheButtonsTheConfigurationAllows) {
    ScreensFixture f([](GameHarness& h) {
        GameDatas::SavedDatas saved;
        saved.levelProgression = 7;
        saved.keyCount = 2;
        saved.playerName = "NOVA";
        saved.softCurrency = 1000000;  // enough for something in the shop
        GameDatas::SavedDatas::SaveDatas(saved);
        h.content.config->application.enableSettings = false;
    });
    auto* panel = f.panel();
    ASSERT_EQ(f.ui()->currentPanel(), panel);
    EXPECT_EQ(panel->m_playerNameText->text(), "NOVA");
    EXPECT_EQ(panel->m_playerRankText->text(), "RANK 7") << "the progression itself, no + 1";
    ASSERT_EQ(panel->m_keyImgArray.size(), 3u);
    EXPECT_TRUE(panel->m_keyImgArray[0]->enabled());
    EXPECT_TRUE(panel->m_keyImgArray[1]->enabled());
    EXPECT_FALSE(panel->m_keyImgArray[2]->enabled());
    EXPECT_TRUE(panel->m_shopBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->m_settingsBtn->gameObject()->activeSelf());
    ASSERT_TRUE(f.h.datas().HasShopPurchaseAvailable()) << "a million coins buy something";
    EXPECT_TRUE(panel->m_shopBtn->m_notificationParent->activeSelf()) << "the shop's badge";
    EXPECT_EQ(panel->m_mainMenuVCam->priority, ScreensFixture::MainPanel::kMenuCameraPriority);
    EXPECT_EQ(f.gm().gameState(), State::InMenu);
}

// The strip for d levels done with n per world: which cells are done, current (blinking) and
// ahead, which one is the wide bonus cell, and the pictures of this world and the next.
TEST(MainPanel, TheWorldStripShowsTheCurrentWorldAndBlinksTheCurrentLevel) {
    ScreensFixture f;
    LevelProgressionContainer& strip = *f.panel()->m_levelProgressionContainer;
    // The shipped strip: one cell per level of a theme, the last one the bonus level.
    ASSERT_EQ(strip.m_levelCountPerWorld, 5);
    ASSERT_EQ(strip.m_bonusLevelIndex, 4);
    ASSERT_EQ(strip.m_fillImgArray.size(), 5u);
    const auto& pictures = strip.m_worldPreviewSpriteArray;
    ASSERT_EQ(pictures.size(), 2u);
    const engine::Color done = strip.m_fillColors[0], current = strip.m_fillColors[1], ahead = strip.m_fillColors[3];
    struct Case {
        int perWorld, bonus, levelsDone;
        int currentCell;
        std::size_t worldPicture, nextPicture;
    };
    // n = 4, d = 5 (the component's defaults, bonus cell 1): world 1, the second cell, which is also
    // the bonus cell. d a multiple of n: the first cell of a new world blinks and the pictures move
    // one on (two pictures: they alternate). The shipped five per world.
    const Case cases[] = {{4, 1, 5, 1, 1, 0}, {4, 1, 8, 0, 0, 1}, {4, 1, 4, 0, 1, 0},
                          {4, 1, 3, 3, 0, 1}, {5, 4, 5, 0, 1, 0}, {5, 4, 9, 4, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.perWorld << " d " << c.levelsDone);
        strip.m_levelCountPerWorld = c.perWorld;
        strip.m_bonusLevelIndex = c.bonus;
        strip.UpdateProgress(c.levelsDone);
        for (int i = 0; i < 5; ++i) {
            const auto idx = static_cast<std::size_t>(i);
            const engine::Color want = i < c.currentCell ? done : i > c.currentCell ? ahead : current;
            EXPECT_EQ(strip.m_fillImgArray[idx]->color(), want) << "cell " << i;
            EXPECT_EQ(strip.m_levelLayoutElementArray[idx]->preferredWidthValue,
                      i == c.bonus ? LevelProgressionContainer::kBonusCellWidth : LevelProgressionContainer::kCellWidth);
            EXPECT_EQ(strip.m_bonusIconGOArray[idx]->activeSelf(), i == c.bonus);
            EXPECT_EQ(strip.m_strokeImgArray[idx]->sprite(), strip.m_strokeSpriteArray[i == c.bonus ? 1 : 0]);
        }
        EXPECT_EQ(strip.m_worldPreviewImgArray[0]->sprite(), pictures[c.worldPicture]);
        EXPECT_EQ(strip.m_worldPreviewImgArray[1]->sprite(), pictures[c.nextPicture]);
        EXPECT_TRUE(strip.colorBlinkTween().IsActive());
    }
    // The blink runs on (0.7 s each way) and only on the current cell.
    strip.UpdateProgress(6);
    f.h.Seconds(0.7);
    EXPECT_TRUE(Near(strip.m_fillImgArray[1]->color(), strip.m_fillColors[2]));
    EXPECT_EQ(strip.m_fillImgArray[0]->color(), done);
    f.h.Seconds(0.7);
    EXPECT_TRUE(Near(strip.m_fillImgArray[1]->color(), current)) << "and back (yoyo)";
    EXPECT_TRUE(strip.colorBlinkTween().IsActive());
}

TEST(MainPanel, AFaultyStripLayoutIsReportedOnceAndThatPartLeftAlone) {
    ScreensFixture f;
    LevelProgressionContainer& strip = *f.panel()->m_levelProgressionContainer;
    strip.UpdateProgress(0);
    const engine::Color before = strip.m_fillImgArray[2]->color();
    const auto picture = strip.m_worldPreviewImgArray[0]->sprite();
    strip.m_fillColors.resize(3);
    strip.m_worldPreviewSpriteArray.clear();
    engine::LogCapture log;
    for (int d : {1, 2, 5}) strip.UpdateProgress(d);
    EXPECT_EQ(log.Count("fewer than four fill colours"), 1);
    EXPECT_EQ(log.Count("no world preview pictures"), 1);
    EXPECT_EQ(strip.m_fillImgArray[2]->color(), before) << "the cells keep their colours";
    EXPECT_EQ(strip.m_worldPreviewImgArray[0]->sprite(), picture);
    // The rest of the strip still follows the progress.
    EXPECT_TRUE(strip.m_bonusIconGOArray[4]->activeSelf());
    f.h.Seconds(0.5);
    EXPECT_EQ(f.ui()->currentPanel(), f.panel());
}

TEST(MainPanel, SlideToStartKeepsOneSubscriptionAcrossShowsAndOneSlideStartsOneRun) {
    ScreensFixture f([](GameHarness&) { Content::MainPanelLayoutSettings().useSlideAreaToStart = true; });
    auto* panel = f.panel();
    ASSERT_TRUE(panel->m_useSlideAreaToStart);
    EXPECT_FALSE(panel->m_startBtn->gameObject()->activeSelf()) << "no button when a slide starts the run";
    EXPECT_FALSE(panel->m_modalImg->raycastTarget()) << "touches go through to the road";
    auto& slides = panel->m_slideArea->onHorizontalSlideAction;
    ASSERT_TRUE(panel->slideToStartSubscribed());
    const std::size_t subscribers = slides.subscriberCount();

    StartCounter counter;
    // The shop's home button shows the panel again: a slide during that show does nothing, and the
    // show's end does not subscribe a second time.
    for (int show = 0; show < 3; ++show) {
        panel->ShowPanel(0, false);
        f.h.Frames(2);
        f.Slide();
        EXPECT_EQ(counter.starts, 0) << "a slide during the show animation";
        f.h.Seconds(0.8);
        EXPECT_EQ(slides.subscriberCount(), subscribers);
    }
    f.Slide();
    f.h.Frames(1);
    f.Slide();
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    EXPECT_FALSE(panel->slideToStartSubscribed()) << "the start drops its own subscription";
    EXPECT_EQ(slides.subscriberCount(), subscribers - 1);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<ScreensFixture::GamePanel>());
    f.h.Seconds(0.5);
    EXPECT_EQ(panel->m_mainMenuVCam->priority, 0) << "the level's cameras take over";
}

TEST(MainPanel, WithTheStartButtonATapStartsTheRunAndASlideDoesNot) {
    ScreensFixture f;  // the shipped layout
    auto* panel = f.panel();
    ASSERT_FALSE(panel->m_useSlideAreaToStart);
    EXPECT_TRUE(panel->m_startBtn->gameObject()->activeSelf());
    EXPECT_TRUE(panel->m_modalImg->raycastTarget());
    StartCounter counter;
    f.Slide();
    EXPECT_EQ(counter.starts, 0);
    f.Tap(panel->m_startBtn.get());
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(f.gm().gameState(), State::InGame);
}

TEST(MainPanel, ShopOpensNothingYetAndSaysWhy) {
    ScreensFixture f;
    auto* panel = f.panel();
    engine::LogCapture log;
    f.Tap(panel->m_shopBtn.get());
    f.h.Seconds(0.5);
    EXPECT_EQ(log.Count("MainPanel - the shop is not in this build"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(f.ui()->currentPanel(), panel);
    EXPECT_EQ(f.ui()->activePopup(), nullptr);
    EXPECT_EQ(f.gm().gameState(), State::InMenu);
}

}  // namespace Quillo::test::mainpanel

namespace Quillo::test::mainpanel {

// The daily gift comes when the panel has finished showing, only with the gift enabled and due;
// the day is stamped as it is offered.
TEST(MainPanel, TheDailyGiftOpensWhenTheShowEndsAndOnlyWhenEnabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        ScreensFixture f([enabled](GameHarness& h) { h.content.config->application.enableDailyGift = enabled; });
        engine::Time::state().realtime += 24 * 3600;  // a day after the boot's gift
        ASSERT_TRUE(f.h.datas().hasDailyGiftAvailable());
        f.panel()->ShowPanel(0, false);
        f.h.Seconds(0.4);
        EXPECT_EQ(f.ui()->activePopup(), nullptr) << "still showing";
        f.h.Seconds(0.3);
        EXPECT_EQ(f.ui()->activePopup() == f.ui()->GetPopup<Scene::MainScene::UI::ItemUnlockPopup>(), enabled);
        EXPECT_EQ(f.h.datas().hasDailyGiftAvailable(), !enabled) << "stamped as it is offered";
    }
}

}  // namespace Quillo::test::mainpanel
