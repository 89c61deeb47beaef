/*
 * Boots the whole game headless and checks how the application manager drives launch, saving,
 * pausing and quitting. Time is under the tests' control: the harness steps frames, and the device
 * clock can be set or moved forward, so day counts and save delays come out exact. Launch history
 * is planted by writing a save before boot, and results are read back from the saved data, the
 * manager's static state, the write counter and captured log lines. Boot only creates the objects;
 * the data arrives on the first frame and the launch check follows on the second, so tests that
 * need a valid clock settle first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/Device.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteSettings.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/helpers/MathHelper.h"
#include "tests/content/stack/StackFixture.h"
#include "tests/support/GameHarness.h"

using Quillo::ApplicationManager;
using Quillo::GameDatas;
using Quillo::test::GameHarness;

namespace {

// Seconds since the Unix epoch for a UTC date, at noon unless an hour is given. Differences are
// then plain spans: Utc(2026, 12, 22, 9) minus Utc(2026, 12, 21, 10) is 23 * 3600.
constexpr std::uint32_t Utc(int y, unsigned m, unsigned d, int h = 12) {
    using namespace std::chrono;
    const auto t = sys_days(year{y} / month{m} / day{d}) + hours{h};
    return static_cast<std::uint32_t>(duration_cast<seconds>(t.time_since_epoch()).count());
}

// Writes a save file holding only the given timestamps, as a previous session would have left it.
void SeedSave(const std::filesystem::path&, std::uint32_t lastLaunch, std::uint32_t lastQuit, std::uint32_t consecutive,
              std::uint32_t firstLaunch) {
    // Fields not set below keep the defaults of a fresh SavedDatas, so the planted save carries no
    // currency or session count of its own.
    GameDatas::SavedDatas r;
    r.lastApplicationLaunchTime = lastLaunch;
    r.lastApplicationQuitTime = lastQuit;
    r.consecutiveDaysLaunches = consecutive;
    r.firstApplicationLaunchTime = firstLaunch;
    // ASSERT macros return from the enclosing function, which therefore has to be void. A failed
    // save ends this helper and marks the test as failed.
    ASSERT_TRUE(GameDatas::SavedDatas::SaveDatas(r));
}

}  // namespace

// Steps one frame at a time to pin down what is ready when. Code that needs the saved data must
// wait for the first frame, and code that needs the UTC clock for the second.
TEST(ApplicationManager, BootOrderInitialisesConfigAtCreationAndLoadsDataAtStart) {
    GameHarness h;
    h.Boot();
    ASSERT_TRUE(ApplicationManager::ready());
    EXPECT_TRUE(h.content.config->isInitialized);  // during creation
    EXPECT_EQ(h.datas().sessionCount(), 0u);       // start has not run yet
    h.Frames(1);                                   // start: data loaded, load routine waits one frame
    EXPECT_FALSE(ApplicationManager::utcInitialized());
    h.Frames(1);
    EXPECT_TRUE(ApplicationManager::utcInitialized());
    EXPECT_EQ(h.datas().sessionCount(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(engine::Time::targetFrameRate(), h.content.config->application.targetFrameRate);
}

TEST(ApplicationManager, ASecondManagerDestroysItself) {
    GameHarness h;
    h.BootAndSettle();
    ApplicationManager* first = ApplicationManager::singleton();
    engine::GameObject* extra = engine::GameObject::Create("second");
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::GameObject> extraRef(extra);
    // The data is assigned before the next frame, so the extra manager is fully wired when it
    // first runs and goes away for being second, not for lacking data.
    extra->AddComponent<ApplicationManager>()->m_gameDatas = &h.datas();
    h.Frames(1);
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(ApplicationManager::singleton(), first);
}

// One launch: the clock and the saved history going in, then the results expected. A zero
// timestamp means that nothing was recorded.
struct LaunchCase {
    const char* name;
    std::uint32_t now, lastLaunch, lastQuit, consecutiveBefore, firstLaunch;
    bool newDay;
    std::uint32_t consecutiveAfter;
    std::int64_t sinceQuit;  // seconds
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaunchCheck : public ::testing::TestWithParam<LaunchCase> {};

// The case's time goes to the harness and its history into the save before boot, because the
// launch check runs while the game settles.
TEST_P(LaunchCheck, DayArithmetic) {
    const LaunchCase& c = GetParam();
    GameHarness h(c.now);
    // A case with no history at all writes no save, so it also covers booting without one.
    if (c.lastLaunch || c.lastQuit || c.consecutiveBefore || c.firstLaunch) {
        SeedSave(h.dataDir(), c.lastLaunch, c.lastQuit, c.consecutiveBefore, c.firstLaunch);
    }
    h.BootAndSettle();
    EXPECT_EQ(ApplicationManager::newDay(), c.newDay);
    EXPECT_EQ(h.datas().consecutiveDaysLaunches(), c.consecutiveAfter);
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit().count(), c.sinceQuit);
    EXPECT_EQ(ApplicationManager::utcLaunchTime(), c.now);
    // Without a recorded first launch the current one becomes the first, and the time since it is
    // 0.
    const std::uint32_t first = c.firstLaunch ? c.firstLaunch : c.now;
    EXPECT_EQ(h.datas().firstApplicationLaunchTime(), first);
    EXPECT_EQ(ApplicationManager::timeSinceFirstLaunch().count(), static_cast<std::int64_t>(c.now - first));
    EXPECT_EQ(h.datas().lastApplicationLaunchTime(), c.lastLaunch);  // only the resume check writes it
}

// NextDay follows a launch on the 21st with one on the 22nd, so 2 days in a row become 3. SameDay
// keeps its 2, and AfterAGap, four days on, starts again at 1. The closing lambda names each test
// after its case, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ApplicationManager, LaunchCheck,
    ::testing::Values(
        LaunchCase{"FirstLaunch", Utc(2026, 12, 22), 0, 0, 0, 0, true, 1, 0},
        LaunchCase{"FirstLaunchOnNewYearsDay", Utc(2027, 1, 1), 0, 0, 0, 0, false, 0, 0},
        LaunchCase{"QuitOnNewYearsEve", Utc(2027, 1, 1, 9), Utc(2026, 12, 31, 8), Utc(2026, 12, 31, 22), 4,
                   Utc(2026, 12, 1), true, 4, 11 * 3600},
        LaunchCase{"NextDay", Utc(2026, 12, 22, 9), Utc(2026, 12, 21, 9), Utc(2026, 12, 21, 10), 2, Utc(2026, 12, 1),
                   true, 3, 23 * 3600},
        LaunchCase{"SameDay", Utc(2026, 12, 22, 18), Utc(2026, 12, 22, 9), Utc(2026, 12, 22, 10), 2, Utc(2026, 12, 1),
                   false, 2, 8 * 3600},
        LaunchCase{"AfterAGap", Utc(2026, 12, 22), Utc(2026, 12, 18), Utc(2026, 12, 18), 5, Utc(2026, 12, 1), true, 1,
                   4 * 86400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationManager, ResumeCheckStampsTheLaunchTime) {
    GameHarness h;
    h.BootAndSettle();
    // Moving the clock an hour on makes the stamps written below differ from the time of boot.
    engine::Device::Get().AdvanceUtcOverride(3600);
    engine::World::Get().SetPaused(true);
    const std::uint32_t quit = h.datas().lastApplicationQuitTime();
    EXPECT_EQ(quit, ApplicationManager::utcTime());
    engine::World::Get().SetPaused(false);
    EXPECT_EQ(h.datas().lastApplicationLaunchTime(), static_cast<std::uint32_t>(Quillo::test::kDefaultNow + 3600));
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit().count(),
              static_cast<std::int64_t>(Quillo::test::kDefaultNow + 3600) - quit);
}

// Each change restarts the one-second wait. The second comes at 0.4 s, so nothing is written at
// 1.3 s, only 0.9 s after it, while by 1.5 s the single write has happened.
TEST(ApplicationManager, TwoCurrencyChangesGiveOneWriteOneSecondAfterTheLast) {
    GameHarness h;
    h.BootAndSettle();
    std::vector<std::uint64_t> seen;
    // The callback writes to seen by reference; seen is declared first and so outlives the
    // subscription handle.
    auto sub = ApplicationManager::onSoftChange.Subscribe([&](std::uint64_t v) { seen.push_back(v); });
    const int before = GameDatas::fileWriteCount();
    ApplicationManager::AddSoftCurrency(100);
    h.Seconds(0.4);
    ApplicationManager::AddSoftCurrency(50);
    h.Seconds(0.9);
    EXPECT_EQ(GameDatas::fileWriteCount(), before);  // 1.3 s after the first change: still waiting
    h.Seconds(0.2);
    EXPECT_EQ(GameDatas::fileWriteCount(), before + 1);
    // Waits well past another delay to show that the first change left no write of its own
    // pending.
    h.Seconds(2);
    EXPECT_EQ(GameDatas::fileWriteCount(), before + 1);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{100, 150}));
    // Soft currency goes from 150 to 120, and hard currency from 0 through 7 to 5.
    ApplicationManager::RemoveSoftCurrency(30);
    ApplicationManager::AddHardCurrency(7);
    ApplicationManager::RemoveHardCurrency(2);
    EXPECT_EQ(h.datas().softCurrency(), 120u);
    EXPECT_EQ(h.datas().hardCurrency(), 5u);
}

TEST(ApplicationManager, PauseBeforeTheClockIsValidSavesButRecordsNoQuitTime) {
    GameHarness h;
    h.Boot();
    h.Frames(1);  // data loaded, launch check not yet run
    ASSERT_FALSE(ApplicationManager::utcInitialized());
    h.datas().SetKeyCount(2);
    engine::LogCapture log;
    // Read after the key count is set, so only the write caused by the pause is counted.
    const int before = GameDatas::fileWriteCount();
    engine::World::Get().SetPaused(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause : True"));
    EXPECT_EQ(GameDatas::fileWriteCount(), before + 1);
    EXPECT_EQ(h.datas().lastApplicationQuitTime(), 0u);
    engine::World::Get().SetPaused(false);
    EXPECT_TRUE(log.Contains("OnApplicationPause : False"));
    EXPECT_TRUE(ApplicationManager::utcInitialized());  // resume before the clock ran the launch check
}

TEST(ApplicationManager, RewardedVideoAvailabilityFollowsReachabilityWithinASecond) {
    GameHarness h;
    std::vector<bool> changes;
    // Subscribed before Boot, as the first check fires during creation and would otherwise be
    // missed.
    auto sub = ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe([&](bool v) { changes.push_back(v); });
    h.Boot();
    EXPECT_EQ(changes, std::vector<bool>{true});  // checked immediately at creation
    EXPECT_TRUE(ApplicationManager::canWatchRewardedVideo());
    engine::Device::Get().SetInternetReachability(engine::NetworkReachability::NotReachable);
    h.Seconds(1.0);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    engine::Device::Get().SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    h.Seconds(1.0);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    // Interstitials do not follow reachability alone: they stay unavailable here although the
    // network is back.
    EXPECT_FALSE(ApplicationManager::canWatchInterstitial());
}

TEST(ApplicationManager, CultureFollowsTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* culture;
    };
    for (const Case& c : {Case{"French", "fr-FR"}, Case{"German", "de-DE"}, Case{"Unknown", "en-US"},
                          Case{"Klingon", "en-US"}}) {
        // A new harness for each language, with the override set before Boot, since the culture is
        // picked during boot. "Unknown" and a language with no match both fall back to en-US.
        GameHarness h;
        engine::Device::Get().SetSystemLanguageOverride(std::string(c.language));
        h.Boot();
        ASSERT_NE(ApplicationManager::currentCulture(), nullptr);
        EXPECT_EQ(ApplicationManager::currentCulture()->name, c.culture) << c.language;
    }
}

TEST(ApplicationManager, TheShortFormOfABalanceFollowsTheCultureItPicked) {
    GameHarness h;
    engine::Device::Get().SetSystemLanguageOverride(std::string("French"));
    h.Boot();
    ASSERT_NE(ApplicationManager::currentCulture(), nullptr);
    // 1234 is 1.234 thousand; three digits leave 1.23, and the French culture writes it with a
    // comma.
    EXPECT_EQ(Quillo::Helpers::MathHelper::ConvertToEngineeringNotation(1234, 3, 3), "1,23K");
}

TEST(ApplicationManager, QuitRecordsTheQuitTimeAndSaves) {
    GameDatas::SavedDatas after;
    std::uint32_t quitTime = 0;
    {
        GameHarness h;
        h.BootAndSettle();
        ApplicationManager::AddSoftCurrency(42);
        // Longer than the one-second save delay, so the currency write is already done when Quit
        // runs.
        h.Seconds(2.5);
        quitTime = ApplicationManager::utcTime();
        h.world.Quit();
        // Loaded while the harness still exists, straight after Quit, so the values come from the
        // save and not from the live data.
        after = GameDatas::SavedDatas::LoadDatas();
    }
    EXPECT_EQ(after.softCurrency, 42u);
    EXPECT_EQ(after.lastApplicationQuitTime, quitTime);
    EXPECT_EQ(after.sessionCount, 1u);
}

TEST(ApplicationManager, MuteAndUnmuteFollowTheSoundSetting) {
    GameHarness h;
    h.BootAndSettle();
    // Starts at a value that neither state uses, so a GetFloat that wrote nothing would fail the
    // first check.
    float db = 1;
    ApplicationManager::MuteSound();
    engine::AudioMixer::Main().GetFloat("Master", db);
    EXPECT_EQ(db, -80.0f);
    ApplicationManager::UnMuteSound();
    engine::AudioMixer::Main().GetFloat("Master", db);
    EXPECT_EQ(db, 0.0f);
    // With the sound setting off, unmuting must leave the master volume at -80 dB, so callers can
    // unmute without checking the setting first.
    h.datas().SetIsSoundActive(false);
    ApplicationManager::UnMuteSound();
    engine::AudioMixer::Main().GetFloat("Master", db);
    EXPECT_EQ(db, -80.0f);
}

// A player who minimises mid-run comes back to the same run: the runner, the tower's follow and the
// clock hold while the game is away, progress is saved once, and the resume is logged once.
TEST(ApplicationManager, MinimisingMidRunHoldsTheRunAndSavesAndRestoringResumesIt) {
    Quillo::test::StackFixture f;
    f.gm().StartGame();
    f.h.Seconds(1.0);
    Quillo::PlayerController& runner = f.runner();
    // Distance and position are copied, not referenced, so they stay as the values from before the
    // pause.
    const float dist = runner.splineDist();
    const glm::vec3 top = f.tower().back()->transform()->position();
    // Capture and write count both start just before the pause, which keeps messages and saves
    // from the start of the run out of the totals.
    engine::LogCapture log;
    const int writes = GameDatas::fileWriteCount();

    engine::World::Get().SetPaused(true);
    // Three seconds are stepped while paused: far longer than the save delay, so a second save
    // would show up in the count.
    f.h.Seconds(3.0);
    EXPECT_EQ(runner.splineDist(), dist);
    EXPECT_EQ(f.tower().back()->transform()->position(), top);
    EXPECT_FALSE(runner.isDead());
    EXPECT_EQ(f.gm().gameState(), Quillo::GameManager::GameState::InGame);
    EXPECT_EQ(GameDatas::fileWriteCount(), writes + 1);
    EXPECT_EQ(log.Count("OnApplicationPause : True"), 1);

    engine::World::Get().SetPaused(false);
    // The repeated call is deliberate: resuming a game that is already running must not log a
    // second resume.
    engine::World::Get().SetPaused(false);
    f.h.Seconds(0.5);
    // Half a second of running has to cover more than 5 units, so a runner that stayed held or
    // barely moved would fail.
    EXPECT_GT(runner.splineDist(), dist + 5.0f);
    EXPECT_EQ(log.Count("OnApplicationPause : False"), 1);
}
