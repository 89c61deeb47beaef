// The run's HUD in the booted game, driven by the game's own events and real pointer events.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Level.h"
#include "game/core/RunFeed.h"
#include "game/level/RunnerLevel.h"
#include "game/elements/CollectibleKey.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/meta/HUDKey.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/CrowdCounter.h"
#include "game/player/ICharacter.h"
#include "game/player/PlayerController.h"
#include "game/presentation/FXManager.h"
#include "game/screens/CircularFeverGauge.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WinPanel.h"
#include "game/screens/VsPlayerGauge.h"
#include "game/track/BezierSpline.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "tests/content/screens/HudFixture.h"

namespace Quillo::test {

namespace {

using State = GameManager::GameState;
using GamePanel = Scene::MainScene::UI::GamePanel;
using MainPanel = Scene::MainScene::UI::MainPanel;
using LosePopup = Scene::MainScene::UI::LosePopup;
using WinPanel = Scene::MainScene::UI::WinPanel;

// Records the fever announcements.
struct FeverLog {
    // Kept in order and compared as a whole list, so a repeated or missing announcement fails a
    // test.
    std::vector<bool> events;
    // Declared after events, so it is destroyed first. The callback holds this, so a FeverLog must
    // stay where it was built.
    engine::Subscription sub =
        RunFeed::OnFeverStatusChangeAction.Subscribe([this](bool on) { events.push_back(on); });
};

void Gains(int n) {
    // No frame is stepped between the raises, so the gains arrive together and the gauge has to
    // add them up before its fill has moved.
    for (int i = 0; i < n; ++i) RunFeed::onFeverGain.Raise();
}

}  // namespace

TEST(GamePanel, ARunShowsTheLevelTheVersusMatchAndTheRunDisplaysFromZero) {
    HudFixture f;
    GamePanel* hud = f.hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(f.ui()->currentPanel(), hud);
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    EXPECT_EQ(hud->m_levelText->text(), "LEVEL 1") << "the first run";

    VsPlayerGauge* vs = hud->m_vsPlayerGaugeInfo.get();
    ASSERT_NE(vs, nullptr);
    // In the versus arrays index 0 is the player and index 1 the rival.
    EXPECT_EQ(vs->m_playerNameTextArray[0]->text(), f.h.datas().playerName());
    EXPECT_EQ(vs->m_playerRankTextArray[0]->text(), "Rank 1");
    const std::string rival = vs->m_playerNameTextArray[1]->text();
    EXPECT_FALSE(rival.empty());
    // Only the letters a to z fail here, so digits, spaces and punctuation in a name are accepted.
    for (char c : rival) EXPECT_FALSE(c >= 'a' && c <= 'z') << rival << " is shown in capitals";
    const std::string rank = vs->m_playerRankTextArray[1]->text();
    // Has to stop the test on a mismatch, because the next line cuts off these five characters and
    // std::stoi throws if no number follows. "Rank 3" gives 3.
    ASSERT_EQ(rank.rfind("Rank ", 0), 0u) << rank;
    const int rivalRank = std::stoi(rank.substr(5));
    EXPECT_GE(rivalRank, 1);
    EXPECT_LE(rivalRank, 4);
    EXPECT_EQ(vs->m_scoreTextArray[0]->text(), "0");
    EXPECT_EQ(hud->m_currencyCounter->CounterText(), "0");

    // Over the tower, the number of animals it holds.
    engine::GameObject* crowd = engine::GameObject::Find("CrowdCounter");
    ASSERT_NE(crowd, nullptr);
    const auto* stack = RunnerLevel::Of(f.gm())->player()->GetComponent<AnimalStackManager>();
    EXPECT_EQ(crowd->GetComponent<CrowdCounter>()->m_counterText->text, std::to_string(stack->count()));
    EXPECT_GT(crowd->transform()->position().y, stack->transform()->position().y + 1.0f);

    // A coin's gain, an animal and a wall score on the run's displays.
    const int before = hud->scores()[0];
    // Coins and points travel by separate events: the 5 goes to the currency counter, and each
    // score event adds one point for the player.
    RunFeed::onCurrencyGain.Raise(5);
    RunFeed::onPlayerScore.Raise();
    RunFeed::onPlayerScore.Raise();
    f.h.Seconds(2.5);  // the counter counts up
    EXPECT_EQ(hud->currentCurrencyGained(), 5u);
    EXPECT_EQ(hud->m_currencyCounter->CounterText(), "5");
    EXPECT_EQ(hud->scores()[0], before + 2);
    EXPECT_EQ(vs->m_scoreTextArray[0]->text(), std::to_string(before + 2));
    // The bar is the player's share of the match (one point of head start each, so 0 : 0 is even).
    const auto& s = hud->scores();
    // At 0 : 0 this gives 1 / 2 * 100 = 50, and at 2 : 0 it gives 3 / 4 * 100 = 75. The added
    // points also keep the division away from zero.
    EXPECT_FLOAT_EQ(vs->targetWidth(), (s[0] + 1.0f) / (s[0] + s[1] + 2.0f) * 100.0f);
}

TEST(GamePanel, TheOpponentScoresAtAPaceNearThePlayers) {
    struct Case {
        float runTime;
        int playerScore;
        float pace, jitter, expected;
    };
    // The interval is run time per player point, times pace and jitter, held between two limits.
    // 10 s over 5 points is 2 s, and 2 * 1.2 * 1.4 = 3.36. 10 s over 100 points would be 0.1 s and
    // is raised to the minimum, while 60 * 1.4 = 84 s is cut to the maximum.
    const Case cases[] = {
        {0, 0, 1, 1, GamePanel::kOpponentFirstInterval},  // before the player's first point
        {10, 5, 1, 1, 2.0f},                              // the player's mean time per point
        {10, 5, 1.2f, 1.4f, 3.36f},
        {10, 100, 1, 1, GamePanel::kOpponentMinInterval},  // never a flood of points
        {60, 1, 1, 1.4f, GamePanel::kOpponentMaxInterval},  // never asleep
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GamePanel::OpponentInterval(c.runTime, c.playerScore, c.pace, c.jitter), c.expected, 1e-4f)
            << c.runTime << " s, " << c.playerScore << " points";
    }

    // Over a run where the player scores a point a second, the opponent stays within reach.
    HudFixture f;
    for (int second = 0; second < 30; ++second) {
        RunFeed::onPlayerScore.Raise();
        f.h.Seconds(1.0);
    }
    const auto& s = f.hud()->scores();
    EXPECT_EQ(s[0], 30);
    // The bounds are half and one and a half times the player's 30 points, which leaves room for
    // the changing pace and jitter.
    EXPECT_GE(s[1], 15);
    EXPECT_LE(s[1], 45);
}

TEST(GamePanel, CountToFillFeverGainsStartOneFeverThatDrainsAndEnds) {
    HudFixture f;
    FeverLog log;
    CircularFeverGauge* gauge = f.hud()->m_circularFeverGauge.get();
    ASSERT_NE(gauge, nullptr);
    const int count = static_cast<int>(f.h.content.config->game.countToFillFever);
    // With a count of 1 there would be no gain left to raise before the last one, and the partly
    // filled gauge could not be checked.
    ASSERT_GE(count, 2);
    EXPECT_FLOAT_EQ(gauge->feverIncreaseValue(), 1.0f / static_cast<float>(count));

    Gains(count - 1);
    f.h.Seconds(1.0);
    // Each gain is worth 1 / count, so with a count of 10 the nine gains so far fill 0.9.
    EXPECT_NEAR(gauge->fillAmount(), static_cast<float>(count - 1) / static_cast<float>(count), 1e-4f);
    EXPECT_FALSE(gauge->feverModeActive());
    Gains(1);
    EXPECT_FALSE(gauge->feverModeActive()) << "the last gain's fill is still on its way";
    // The fever starts from the drawn fill, not from the event, so the tween has to run out first.
    f.h.Seconds(gauge->m_fillTweenDuration + 0.1);
    ASSERT_TRUE(gauge->feverModeActive());
    EXPECT_EQ(log.events, std::vector<bool>{true});
    f.h.Seconds(0.6);
    EXPECT_FLOAT_EQ(gauge->m_feverfillImg->color().a, 1.0f) << "the fever overlay";
    const ICharacter* character = RunnerLevel::Of(f.gm())->player()->character->GetComponent<ICharacter>();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->Fever()) << "the character took on the fever look";

    Gains(1);  // a gain during the fever changes nothing
    const float feverDuration = f.h.content.config->game.feverDuration;
    // The 0.9 s taken off is the time the fever has already run: 0.7 s of waiting since the fill
    // tween ended, plus roughly its last 0.2 s.
    f.h.Seconds(feverDuration / 2 - 0.9);
    EXPECT_NEAR(gauge->fillAmount(), 0.5f, 0.03f) << "drains evenly over the fever";
    EXPECT_EQ(log.events, std::vector<bool>{true});
    // The fever started once the last fill reached 0.99, near the end of its tween.
    f.h.Seconds(feverDuration / 2 + 0.25);
    EXPECT_FALSE(gauge->feverModeActive());
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
    // The list still holds a single start, so the gain raised during the fever did not announce a
    // second one.
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(gauge->m_feverfillImg->color().a, 0.0f);
    f.h.Seconds(0.6);
    EXPECT_FALSE(character->Fever());
}

TEST(GamePanel, AFullGaugeWaitsForTheRunAndTheFinisherEndsAFever) {
    HudFixture f(true, false);
    FeverLog log;
    CircularFeverGauge* gauge = f.hud()->m_circularFeverGauge.get();
    // Outside the run the gauge fills but no fever starts.
    f.gm().SetGameState(State::EndGame);
    // Enough to fill the gauge only while countToFillFever is 25 or less. Gains beyond a full
    // gauge leave the fill at 1.
    Gains(25);
    f.h.Seconds(1.0);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_FALSE(gauge->feverModeActive());
    EXPECT_TRUE(log.events.empty());
    f.gm().SetGameState(State::InGame);
    // No new gain is raised here: the return to InGame is enough for the waiting full gauge to
    // start its fever.
    f.h.Frames(2);
    ASSERT_TRUE(gauge->feverModeActive());

    // The runner reaches the finisher line during the fever: the fever ends at once, then the win.
    PlayerController* runner = RunnerLevel::Of(f.gm())->player();
    bool won = false;
    // The callback writes to won by reference, so won is declared first and outlives the
    // subscription.
    engine::Subscription end = GameManager::onLevelEnd.Subscribe([&](bool win) { won = win; });
    // Places the runner 0.1 short of the finisher line, so it crosses the line by its own movement
    // within the next three frames.
    runner->SetSplineDist(runner->m_splineToFollow->TotalLength() - f.h.content.config->game.finisherRoadDist - 0.1f);
    f.h.Frames(3);
    EXPECT_TRUE(won);
    EXPECT_FALSE(gauge->feverModeActive());
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(gauge->m_feverfillImg->color().a, 0.0f);
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));
}

// Both cases begin with two saved keys and pick up two more. A win saves 2 + 2 = 4 cut to 3, while
// a loss drops the pickups and leaves 2.
TEST(GamePanel, KeyPickupsFillTheKeyIconsAndAWinKeepsAtMostThree) {
    struct Case {
        bool remainsOnGet;
        bool win;
        int expectedKeys;
    };
    for (const Case c : {Case{true, true, 3}, Case{false, false, 2}}) {
        SCOPED_TRACE(c.remainsOnGet ? "the key block stays" : "the key block hides again");
        // The fixture does not start the run here, so the saved keys and the key block's setting
        // are in place before StartRun shows the HUD.
        HudFixture f(false);
        f.h.datas().SetKeyCount(2);
        f.ui()->GetPanel<GamePanel>()->m_keyRemainsOnGet = c.remainsOnGet;
        f.StartRun();
        GamePanel* hud = f.hud();
        MoveAndFadeRectTransform* block = hud->m_keyContainerMoveAndFade.get();
        ASSERT_EQ(hud->m_hudKeys.size(), 3u);
        EXPECT_FALSE(block->IsVisible()) << "hidden until a key is picked up";
        // The two saved keys light icons 0 and 1, which leaves icon 2 for the first pickup.
        EXPECT_TRUE(hud->m_hudKeys[0]->visible());
        EXPECT_TRUE(hud->m_hudKeys[1]->visible());
        EXPECT_FALSE(hud->m_hudKeys[2]->visible());

        CollectibleKey::onKeyCollected.Raise();
        f.h.Seconds(0.1);
        EXPECT_TRUE(block->IsVisible());
        f.h.Seconds(0.5);
        EXPECT_TRUE(hud->m_hudKeys[2]->visible()) << "the first pickup fills the third icon";
        CollectibleKey::onKeyCollected.Raise();  // a fourth key has no icon
        f.h.Seconds(0.3);
        // The HUD counts both pickups, although the second had no icon to fill. The limit of three
        // is applied when the keys are saved.
        EXPECT_EQ(hud->m_keyCollectedInLevel(), 2);
        f.h.Seconds(hud->m_hideKeyInHudDelay + 0.2);
        EXPECT_EQ(block->IsVisible(), c.remainsOnGet);

        if (c.win) {
            f.gm().LevelWon();
        } else {
            f.gm().LevelFailed();
        }
        f.h.Frames(2);
        EXPECT_EQ(f.h.datas().keyCount(), c.expectedKeys);
    }
}

TEST(GamePanel, ALossOpensTheLosePopupAndAWinTheWinPanelOnTheWayHomeToTheNextLevel) {
    {
        HudFixture f;
        f.gm().LevelFailed();
        f.h.Seconds(0.5);
        auto* popup = dynamic_cast<LosePopup*>(f.ui()->activePopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(f.hud()->gameObject()->activeSelf()) << "the popup opens over the HUD";
        f.hud()->Revive();
        EXPECT_EQ(f.gm().gameState(), State::InGame);
    }
    // A fresh game, so the loss and the revive of the first block have no effect on the win.
    HudFixture f;
    f.gm().LevelWon();
    f.h.Frames(2);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<WinPanel>()) << "a win is collected on the win panel";
    ASSERT_TRUE(PlayTheScreensAfterAWin(f.h));
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<MainPanel>());
    EXPECT_FALSE(f.hud()->gameObject()->activeSelf());
    EXPECT_EQ(f.gm().currentLevelIndex(), 1);
    // The image used for the fade has to be switched off again once the way home is over.
    EXPECT_FALSE(FXManager::Instance()->m_fadeImg->gameObject()->activeSelf());
}

TEST(GamePanel, TheSteeringHintShowsWithoutTouchAndATouchHidesIt) {
    HudFixture f;
    GamePanel* hud = f.hud();
    MoveAndFadeRectTransform* hint = hud->m_tutorialFade.get();
    ASSERT_GT(hud->m_timeWithoutInputToTutorial, 0.0f);
    // Part of the countdown has already run, so the wait uses what is left of it. It stops 0.2 s
    // short, and the next 0.5 s carries it 0.3 s past the end.
    f.h.Seconds(hud->tutorialTimer() - 0.2);  // the countdown began when the HUD showed
    EXPECT_FALSE(hint->IsVisible());
    f.h.Seconds(0.5);
    ASSERT_TRUE(hint->IsVisible());

    // A finger on the road hides it; held down, the countdown keeps restarting.
    auto& events = engine::ui::EventSystem::Get();
    events.InjectPointerDown(0, f.Centre());
    f.h.Frames(1);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FLOAT_EQ(hud->tutorialTimer(), hud->m_timeWithoutInputToTutorial);
    // One second longer than a full countdown, so the hint would be showing by now if holding the
    // finger did not restart it.
    f.h.Seconds(hud->m_timeWithoutInputToTutorial + 1.0);
    EXPECT_FALSE(hint->IsVisible()) << "still touching";
    events.InjectPointerUp(0, f.Centre());
    f.h.Seconds(hud->m_timeWithoutInputToTutorial + 0.5);
    EXPECT_TRUE(hint->IsVisible()) << "the countdown ran again after the finger lifted";

    // The finisher swaps the run hint for the finisher one.
    RunnerLevel::onReachFinisher.Raise();
    f.h.Frames(1);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FLOAT_EQ(hud->tutorialFinisherTimer(), hud->m_showFinisherTutorialDelay);
}

TEST(GamePanel, WithoutANoTouchCountdownATouchCancelsTheHintForGood) {
    // Shown once after a delay at the start, never again once the player has touched.
    HudFixture f(false);
    GamePanel* hud = f.ui()->GetPanel<GamePanel>();
    hud->m_showTutorialOnShowPanel = true;
    hud->m_showTutorialDelay = 1.5f;
    // A negative time switches the no-touch countdown off, which leaves the delayed hint at the
    // start as the one way to show it.
    hud->m_timeWithoutInputToTutorial = -1;
    f.StartRun();
    auto& events = engine::ui::EventSystem::Get();
    events.InjectPointerDown(0, f.Centre());
    // The touch begins and ends well inside the 1.5 s delay, so it comes before the hint was due.
    // The 5 s after it run far past that moment.
    f.h.Seconds(0.3);
    events.InjectPointerUp(0, f.Centre());
    f.h.Seconds(5.0);
    EXPECT_FALSE(hud->m_tutorialFade->IsVisible());
}

TEST(GamePanel, LessonLinesShowAtTheStartAndAheadOfTheirElementEachForItsMoment) {
    HudFixture f(false);
    RunnerLevel* level = RunnerLevel::Of(f.gm());
    ASSERT_NE(level, nullptr);
    // The line about the element class that first comes up farthest down the track.
    std::string farClass;
    float far = -1;
    for (const char* c : {"BaseAnimal", "DestructibleObjectBase", "WallGPE", "ColorPortal", "CollectibleKey", "Trap"}) {
        // Keeps the class whose first element lies farthest away. The comparison is strict, so on
        // a tie the earlier name in the list stays.
        const float d = level->levelGenerationManager->FirstElementDistance(c);
        if (d > far) std::tie(farClass, far) = std::pair(std::string(c), d);
    }
    const float start = level->player()->splineDist();
    // The start lines need time to come and go before the runner gets near the element, or its
    // line would mix with theirs.
    ASSERT_GT(far, start + 60.0f) << "an element well down the track";
    // Works on a copy, so the hints set below do not alter the level info the level was built
    // with.
    auto info = std::make_shared<LevelInfo>(*level->currentLevelInfo);
    info->hints = {{"", "DRAG TO STEER"}, {"", "THEN THIS"}, {farClass, "FAR AHEAD"}, {"Portal", "NOT HERE"}};
    // Has to be set before StartRun, because the first start line is expected as soon as the run
    // begins. An empty class name marks such a line.
    level->currentLevelInfo = info;
    f.StartRun();

    GamePanel* hud = f.hud();
    MoveAndFadeRectTransform* block = hud->m_lessonHintFade.get();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsVisible());
    EXPECT_EQ(hud->m_lessonHintText->text(), "DRAG TO STEER");
    // The second start line waits for the first one's moment, then stays its time.
    f.h.Seconds(0.2);
    // Both start lines are due at once, so this shows that the second does not push the first one
    // out early.
    EXPECT_EQ(hud->lessonHintShown(), "DRAG TO STEER");
    f.h.Seconds(hud->m_lessonHintMinSeconds);
    EXPECT_EQ(hud->m_lessonHintText->text(), "THEN THIS");
    f.h.Seconds(hud->m_lessonHintSeconds + 0.2);
    EXPECT_FALSE(block->IsVisible()) << "a line goes after its time";
    EXPECT_EQ(hud->lessonHintShown(), "");

    // Nothing until the runner nears that element.
    level->player()->SetSplineDist(far - hud->m_lessonHintLead - 1.0f);
    f.h.Seconds(0.2);
    EXPECT_EQ(hud->lessonHintShown(), "");
    // With an element at 200 and a lead of 20, the spot before was 179, still outside, and this
    // one is 180.5, just inside.
    level->player()->SetSplineDist(far - hud->m_lessonHintLead + 0.5f);
    f.h.Frames(2);
    EXPECT_EQ(hud->lessonHintShown(), "FAR AHEAD");
    EXPECT_TRUE(block->IsVisible());

    // A line still up at the finisher leaves with the run hint.
    RunnerLevel::onReachFinisher.Raise();
    f.h.Frames(1);
    EXPECT_EQ(hud->lessonHintShown(), "");
}

TEST(GamePanel, BackGoesHomeOnlyWhenTheHomeButtonCouldBePressed) {
    struct Case {
        bool homeActive, interactable;
        bool goesHome;
    };
    // The button has to be both active and interactable. Each of the other two cases takes away
    // one of the two conditions, and the run must then go on.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.homeActive) + std::to_string(c.interactable));
        HudFixture f;
        GamePanel* hud = f.hud();
        hud->m_homeBtn->gameObject()->SetActive(c.homeActive);
        hud->m_homeBtn->SetIsInteractable(c.interactable);
        engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Back);
        // Waits long enough for a move to the home screen to finish, so the cases that stay in the
        // run are also given the time to go wrong.
        f.h.Seconds(2.0);
        EXPECT_EQ(f.ui()->currentPanel() == f.ui()->GetPanel<MainPanel>(), c.goesHome);
        EXPECT_EQ(hud->gameObject()->activeSelf(), !c.goesHome) << "back never closes the HUD by itself";
        EXPECT_EQ(f.gm().gameState() == State::InGame, !c.goesHome);
    }
    // A tap on the home button drops the run and reloads the level.
    HudFixture f;
    f.Tap(f.hud()->m_homeBtn.get());
    f.h.Seconds(2.0);
    EXPECT_EQ(f.ui()->currentPanel(), f.ui()->GetPanel<MainPanel>());
    // Leaving by the home button counts as neither a win nor a finished level, so the same level
    // is loaded again and the total stays at 0.
    EXPECT_EQ(f.gm().currentLevelIndex(), 0);
    EXPECT_EQ(f.h.datas().totalLevelDoneCount(), 0);
}

}  // namespace Quillo::test
