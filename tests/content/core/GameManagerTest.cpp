/*
 * Runs the game manager inside a simulated application and checks which level comes next, what
 * progress is saved, and which states, cameras and events follow. FlowFixture edits the level list
 * and config, boots, and hands out the running manager; tests that need an unusual list or start
 * use GameHarness directly. A run goes from starting the game, through a win or loss that updates
 * the saved counters, to choosing and loading the next level from them. Loading takes effect over
 * frames, so a test has to step the harness before it reads the new level. The manager instance
 * and the session level are static, so they reach beyond a single object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/services/Haptics.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/ui/ASceneManager.h"
#include "game/level/RunnerLevel.h"
#include "game/level/LevelInfo.h"
#include "tests/support/GameHarness.h"

using Quillo::GameManager;
using Quillo::test::GameHarness;
using State = GameManager::GameState;

namespace {

// Boots into the main scene with a list of `levels` copies of the first level template.
struct FlowFixture {
    explicit FlowFixture(int levels = 3, int skip = 0) {
        auto& list = h.content.assets->gameLevels;
        // Taken by value because assign() replaces the list's elements; a reference to front()
        // would refer to an element that is being overwritten.
        const engine::Template first = list.front();
        list.assign(static_cast<std::size_t>(levels), first);
        // List and skip count are both set before booting, since the first level is chosen and
        // created during the frames below.
        h.content.config->progression.onBoardingGameLevelToSkipCount = skip;
        h.BootAndSettle();
        h.Frames(4);  // main scene loaded, first level created
    }
    // Looks the instance up on each call rather than keeping it, because loading a scene replaces
    // the manager. It dereferences without a check, so a manager must exist.
    GameManager& gm() { return *GameManager::Instance(); }
    // Ends the run as given and loads the next level as the end screens do.
    int Finish(bool win) {
        gm().StartGame();
        if (win) gm().LevelWon();
        else gm().LevelFailed();
        // The result has to be recorded first, because the target is picked from the saved
        // counters. After a win on level 0 this loads index 1; after a loss the counters are
        // unchanged and index 0 loads again.
        gm().SetTargetLevelAndLoadLevel();
        h.Frames(3);
        return gm().currentLevelIndex();
    }
    GameHarness h;
};

}  // namespace

TEST(GameManager, BootLoadsTheLevelChosenFromProgress) {
    FlowFixture f;
    // ASSERT rather than EXPECT, here and for the level below: the lines that follow dereference
    // these pointers, so the test must stop if one is null.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(f.h.world.activeScene()->name(), "MainScene");
    ASSERT_NE(Quillo::RunnerLevel::Of(f.gm()), nullptr);
    EXPECT_EQ(f.gm().currentLevelIndex(), 0);
    EXPECT_FALSE(f.gm().inLoading());
    // The start camera is current.
    EXPECT_EQ(f.gm().currentVirtualCamera(), Quillo::RunnerLevel::Of(f.gm())->m_startVirtualCamera.get());
    EXPECT_EQ(f.gm().currentVirtualCamera()->priority, 10);
}

TEST(GameManager, LevelOrderAfterTheWholeListWasWon) {
    struct Case {
        int skip;
        std::vector<int> expected;  // level index after each win
    };
    // With ten levels, the tenth win ends the first pass. Skip 3 then repeats indexes 3 to 9, so
    // the seventh win after that leads back to 3. Skip 12 is larger than the list and counts as no
    // skip: the repeat starts at 0, not at 12 % 10 = 2.
    for (const Case& c : {Case{3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8, 9, 3}},
                          Case{12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}}}) {
        FlowFixture f(10, c.skip);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) seen.push_back(f.Finish(true));
        EXPECT_EQ(seen, c.expected) << "skip " << c.skip;
    }
}

TEST(GameManager, LossChangesNothingAndSkipAdvancesLikeAWin) {
    FlowFixture f(10, 3);
    auto& d = f.h.datas();
    EXPECT_EQ(f.Finish(false), 0);
    EXPECT_EQ(d.levelProgression(), 0);
    EXPECT_EQ(d.totalLevelDoneCount(), 0);
    f.gm().IncreaseLevelDoneCount();  // skip during the first pass
    EXPECT_EQ(d.levelProgression(), 1);
    // A progression equal to the list size means that the whole list has been won, so the next
    // skip goes to the post-game counter. The total still grows in both phases, from 1 to 2 here.
    d.SetLevelProgression(10);
    f.gm().SetTargetLevelAndLoadLevel();
    f.h.Frames(3);
    f.gm().IncreaseLevelDoneCount();  // afterwards it counts post-game levels
    EXPECT_EQ(d.levelProgression(), 10);
    EXPECT_EQ(d.postGameLevelDoneCount(), 1);
    EXPECT_EQ(d.totalLevelDoneCount(), 2);
}

TEST(GameManager, SessionLevelStartsThereReplaysLossesAndMovesOnAfterWins) {
    // The session level is static and would leak into later tests. The destructor resets it even
    // when an ASSERT leaves the test early, and -1 means that no session level is set. Being
    // declared before the fixture, it is destroyed after it.
    struct Restore {
        ~Restore() { GameManager::SetSessionLevel(-1); }
    } restore;
    // Set before the fixture boots, so the first level is already chosen from it.
    GameManager::SetSessionLevel(3);
    FlowFixture f(5);
    EXPECT_EQ(f.gm().currentLevelIndex(), 3);
    EXPECT_EQ(f.Finish(false), 3);
    EXPECT_EQ(f.Finish(true), 4);
    EXPECT_EQ(f.Finish(true), 0);  // on past the end of the list, back to the first
    // The saved progress only counts the wins; it does not jump to the tester's level.
    EXPECT_EQ(f.h.datas().levelProgression(), 0);
    EXPECT_EQ(f.h.datas().totalLevelDoneCount(), 2);
    // The screens and the theme follow the session's count of levels, not the saved one: five
    // moves on past the list's end, as the saved count does after the whole list.
    EXPECT_EQ(GameManager::LevelsDoneShown(&f.h.datas()), 5);
    // The shown count follows the session value at once, without a load: 7 here, then back to the
    // saved count of 2 when the session ends.
    GameManager::SetSessionLevel(7);
    EXPECT_EQ(GameManager::LevelsDoneShown(&f.h.datas()), 7);
    GameManager::SetSessionLevel(-1);
    EXPECT_EQ(GameManager::LevelsDoneShown(&f.h.datas()), 2);
}

TEST(GameManager, RecordingAWinDependsOnWhichLevelWasPlayed) {
    FlowFixture f(10);
    auto& d = f.h.datas();
    // Progression 5 makes index 5 the next unwon level. Winning it moves the progression to 6 and
    // resets the post-game count from 4 to 0. Index 2 then lies behind the progression, so that
    // win is a replay: the progression stays at 6 and the post-game count becomes 1.
    d.SetLevelProgression(5);
    d.SetPostGameLevelDoneCount(4);
    f.gm().LoadLevelWithIndex(5);
    f.h.Frames(3);
    f.gm().LevelWon();
    EXPECT_EQ(d.levelProgression(), 6);
    EXPECT_EQ(d.postGameLevelDoneCount(), 0);
    f.gm().LoadLevelWithIndex(2);
    f.h.Frames(3);
    f.gm().LevelWon();
    EXPECT_EQ(d.levelProgression(), 6);
    EXPECT_EQ(d.postGameLevelDoneCount(), 1);
    EXPECT_EQ(d.totalLevelDoneCount(), 2);
    EXPECT_EQ(engine::Haptics::Get().playedCount(engine::HapticTypes::Success), 2);
}

TEST(GameManager, StatesCamerasAndEvents) {
    FlowFixture f;
    std::vector<std::pair<char, State>> changes;
    auto a = GameManager::OnStateExit.Subscribe([&](State s) { changes.push_back({'x', s}); });
    auto b = GameManager::OnStateEnter.Subscribe([&](State s) { changes.push_back({'e', s}); });
    std::vector<bool> ends;
    auto c = GameManager::onLevelEnd.Subscribe([&](bool w) { ends.push_back(w); });
    // Valid as long as no other level is loaded; this test changes states but stays in the same
    // level.
    Quillo::RunnerLevel* level = Quillo::RunnerLevel::Of(f.gm());
    f.gm().StartGame();
    EXPECT_EQ(f.gm().currentVirtualCamera(), level->m_levelVirtualCamera.get());
    EXPECT_EQ(level->m_startVirtualCamera->priority, 0);
    f.gm().SetGameState(State::InGame);  // same value: nothing
    f.gm().LevelFailed();
    EXPECT_EQ(f.gm().currentVirtualCamera(), level->m_levelFailedVirtualCamera.get());
    f.gm().Revive();
    EXPECT_EQ(f.gm().currentVirtualCamera(), level->m_levelVirtualCamera.get());
    f.gm().LevelWon();
    EXPECT_EQ(f.gm().currentVirtualCamera(), level->m_levelWonVirtualCamera.get());
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    // Each change raises the exit of the old state before the entry of the new one. The four
    // changes are start, loss, revive and win, which gives eight entries; the repeated InGame adds
    // none.
    const std::vector<std::pair<char, State>> expected = {
        {'x', State::InMenu}, {'e', State::InGame},  {'x', State::InGame}, {'e', State::EndGame},
        {'x', State::EndGame}, {'e', State::InGame}, {'x', State::InGame}, {'e', State::EndGame}};
    EXPECT_EQ(changes, expected);
    bool reached = false;
    auto d = Quillo::RunnerLevel::onReachFinisher.Subscribe([&] { reached = true; });
    // Comes after the comparison above, so the change to InFinisher is not part of the expected
    // list.
    level->StartFinisher();
    EXPECT_TRUE(reached);
    EXPECT_EQ(f.gm().gameState(), State::InFinisher);
}

TEST(GameManager, CoinsAndKeysOfARun) {
    FlowFixture f;
    f.h.content.config->progression.softGainPerCollectible = 2;
    Quillo::RunnerLevel* level = Quillo::RunnerLevel::Of(f.gm());
    // A coin worth 0 counts as 1, and each value is multiplied by the gain of 2: 0 gives 2, 1
    // gives 2 and 3 gives 6, 10 in total.
    for (int v : {0, 1, 3}) level->OnSoftCurrencyCollected(v);
    EXPECT_EQ(level->softCurrencyCollected(), 2 + 2 + 6);
    level->OnKeyCollected();
    EXPECT_EQ(level->keyCollected(), 1);
}

TEST(GameManager, CameraDistanceSteps) {
    FlowFixture f;
    Quillo::RunnerLevel* level = Quillo::RunnerLevel::Of(f.gm());
    engine::VirtualCamera* cam = level->m_levelVirtualCamera.get();
    const float start = cam->cameraDistance;
    level->UpdateCameraDistance(true, 0.5f);
    EXPECT_FLOAT_EQ(cam->cameraDistance, start);
    level->UpdateCameraDistance(true, 2.0f);
    EXPECT_FLOAT_EQ(cam->cameraDistance, start + 3.0f);
    // Steps add up on the current distance instead of starting again from the original. A width of
    // 7 gives a step of 6, so start + 3 - 6 leaves start - 3.
    level->UpdateCameraDistance(false, 7.0f);
    EXPECT_FLOAT_EQ(cam->cameraDistance, start - 3.0f);
    // Values on both sides of the thresholds: 0.9 and 5.0 already belong to the higher step, while
    // 0.89 and 4.99 still get the lower one.
    for (auto [w, step] : {std::pair{0.89f, 0.0f}, {0.9f, 1.5f}, {1.9f, 3.0f}, {4.99f, 3.0f}, {5.0f, 6.0f}}) {
        EXPECT_FLOAT_EQ(Quillo::Level::CameraDistanceStep(w), step) << w;
    }
}

TEST(GameManager, EmptyLevelListShowsNoLevel) {
    GameHarness h;
    // The fixture can't be used here, as it fills the list from its first element. Loading must
    // still finish with no level to create, or the game would stay in its loading state.
    h.content.assets->gameLevels.clear();
    h.BootAndSettle();
    h.Frames(4);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->currentLevel(), nullptr);
    EXPECT_FALSE(GameManager::Instance()->inLoading());
}

TEST(GameManager, SecondManagerInOneSceneDestroysItsObject) {
    FlowFixture f;
    GameManager* first = GameManager::Instance();
    // A Ref reads as false once its object is destroyed, so it can be tested after the frame in
    // which the second manager removes itself. A raw pointer would dangle.
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("GameManager2"));
    second->AddComponent<GameManager>();
    f.h.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST(GameManager, ANewScenesManagerTakesOverFromADestroyedOne) {
    FlowFixture f;
    // Held as a Ref because the new manager could be allocated at the old address, so comparing
    // raw pointers would not prove that the old one is gone.
    engine::Ref<GameManager> old(GameManager::Instance());
    Quillo::Scene::ASceneManager::Load(Quillo::Scene::ASceneManager::Scene::MainScene);
    f.h.Frames(3);
    EXPECT_FALSE(old);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->gameObject()->scene(), f.h.world.activeScene());
}

TEST(GameManager, OpeningTheMainSceneDirectlyGoesThroughTheBootScene) {
    GameHarness h;
    h.world.LoadSceneImmediate("MainScene");
    // No BootAndSettle here: these frames have to cover the detour through the boot scene, the
    // return to the main scene and the creation of the level.
    h.Frames(6);
    EXPECT_TRUE(Quillo::ApplicationManager::ready());
    EXPECT_EQ(h.world.activeScene()->name(), "MainScene");
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance()->currentLevel(), nullptr);
}

namespace {

// A level template like the first one but with its record gone, or emptied.
engine::Template BrokenLevel(const char* name, bool empty) {
    auto& registry = engine::TemplateRegistry::Get();
    // The builder below keeps this pointer and follows it whenever the level is built, so the
    // entry must stay alive and in place while the new template is in use.
    const engine::TemplateEntry* first = registry.Find("Level_01").entry();
    registry.Register(
        name,
        [first, empty](engine::GameObject& root) {
            // Has to run first: it creates the RunnerLevel whose record is replaced next. The
            // record becomes either a default-constructed one or a null pointer.
            first->builder(root);
            auto* level = root.GetComponent<Quillo::RunnerLevel>();
            level->currentLevelInfo = empty ? std::make_shared<Quillo::LevelInfo>() : nullptr;
        },
        "Quillo.RunnerLevel");
    return registry.Find(name);
}

}  // namespace

// A level without road would be "won" at once: it is reported and skipped, never counted as done,
// and the progression moves past it with the next real win.
TEST(GameManager, ALevelWithoutUsableRecordIsSkippedAndNeverCountsAsDone) {
    for (bool empty : {false, true}) {
        GameHarness h;
        auto& list = h.content.assets->gameLevels;
        const engine::Template first = list.front();
        // The broken level sits at index 1, right where the first win leads. It is skipped, so
        // index 2 loads while the progression stays at 1. The log message counts from one and
        // calls it level 2.
        list = {first, BrokenLevel("Level_Broken", empty), first, first};
        h.content.config->progression.onBoardingGameLevelToSkipCount = 0;
        engine::LogCapture log;
        h.BootAndSettle();
        h.Frames(4);
        auto& gm = *GameManager::Instance();
        auto& d = h.datas();
        gm.StartGame();
        gm.LevelWon();
        gm.SetTargetLevelAndLoadLevel();
        h.Frames(6);
        EXPECT_EQ(gm.currentLevelIndex(), 2) << empty;
        ASSERT_NE(Quillo::RunnerLevel::Of(gm), nullptr);
        EXPECT_TRUE(Quillo::RunnerLevel::Of(gm)->playable());
        EXPECT_EQ(log.Count("GameManager - level 2 (Level_Broken) cannot be played; skipped"), 1) << empty;
        EXPECT_EQ(d.levelProgression(), 1);
        EXPECT_EQ(d.totalLevelDoneCount(), 1);
        gm.StartGame();
        gm.LevelWon();
        // Winning index 2 sets the progression to the index after the played level, 3, instead of
        // adding one to the saved 1. The level lies ahead of the progression, so it isn't a replay
        // and the post-game count stays 0.
        EXPECT_EQ(d.levelProgression(), 3) << empty;
        EXPECT_EQ(d.totalLevelDoneCount(), 2) << empty;
        EXPECT_EQ(d.postGameLevelDoneCount(), 0) << empty;
    }
}

// Counters at their ends stay there instead of wrapping into negative levels or empty balances.
TEST(GameManager, CountersAndBalancesSaturate) {
    FlowFixture f(10);
    auto& d = f.h.datas();
    constexpr int kMax = std::numeric_limits<int>::max();
    d.SetLevelProgression(kMax);
    d.SetPostGameLevelDoneCount(kMax);
    d.SetTotalLevelDoneCount(kMax);
    f.gm().IncreaseLevelDoneCount();
    EXPECT_EQ(d.levelProgression(), kMax);
    EXPECT_EQ(d.postGameLevelDoneCount(), kMax);
    EXPECT_EQ(d.totalLevelDoneCount(), kMax);
    // Even with both counters at their maximum, the chosen index must fall inside the ten-level
    // list; an overflow in the calculation could make it negative.
    f.gm().SetTargetLevelAndLoadLevel();
    f.h.Frames(3);
    EXPECT_GE(f.gm().currentLevelIndex(), 0);
    EXPECT_LT(f.gm().currentLevelIndex(), 10);
    Quillo::ApplicationManager::AddSoftCurrency(std::numeric_limits<std::uint64_t>::max());
    // Plain unsigned addition would wrap here, turning the maximum plus 5 into 4.
    Quillo::ApplicationManager::AddSoftCurrency(5);
    EXPECT_EQ(d.softCurrency(), std::numeric_limits<std::uint64_t>::max());
    Quillo::ApplicationManager::RemoveHardCurrency(5);
    EXPECT_EQ(d.hardCurrency(), 0u);
}
