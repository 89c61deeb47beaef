/*
 * Checks that player progress and settings survive saving, loading, damaged files and a killed
 * process. Progress is a Saved record, turned into JSON, wrapped by NrbfString and written to a
 * main file with a backup beside it; settings go through engine::Preferences. Most tests create a
 * GameHarness first, then either plant a file with WriteRaw or change values through h.datas(),
 * and read the result back with LoadDatas. The last two tests bring in other processes: a forked
 * child that is killed while saving, and the game binary itself.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/NrbfString.h"
#include "engine/services/Device.h"
#include "engine/services/Preferences.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "tests/support/GameHarness.h"

using Quillo::ApplicationManager;
using Quillo::GameDatas;
using Quillo::test::GameHarness;
using Saved = GameDatas::SavedDatas;

namespace {

// Bypasses the save code, so a test can plant any bytes, even ones a save would never write. The
// temporary stream closes at the end of the statement, so the file is complete before the next
// line runs.
void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Returns an empty string both for a missing file and for one that doesn't decode, so callers must
// treat empty as failure.
std::string ReadJsonOfSave(const std::filesystem::path& p) {
    auto bytes = engine::io::ReadFile(p);
    if (!bytes) return {};
    auto decoded = engine::io::NrbfString::Decode(*bytes);
    return decoded ? decoded.text : std::string();
}

}  // namespace

TEST(GameDatas, DefaultRecordJsonHasEveryKeyInFieldOrder) {
    Saved r;
    // One entry makes the nested object appear in the text with its own defaults.
    r.unlockableContentDataList.resize(1);
    EXPECT_EQ(r.ToJson(),
              "{\"lastApplicationLaunchTime\":0,\"consecutiveDaysLaunches\":0,\"lastApplicationQuitTime\":0,"
              "\"firstApplicationLaunchTime\":0,\"sessionCount\":0,\"subscribed\":false,\"lifeTimeCollect\":0,"
              "\"rateboxShown\":0,\"fakeRVRetryUsed\":false,\"fakeRVclaimMultiplierUsed\":false,"
              "\"playerName\":\"PLAYER\",\"softCurrency\":0,\"hardCurrency\":0,\"keyCount\":0,"
              "\"levelGiftProgression\":0.0,\"haveGotFirstChestSkin\":false,\"lastDailyGiftDate\":0,"
              "\"levelProgression\":0,\"postGameLevelDoneCount\":0,\"totalLevelDoneCount\":0,"
              "\"haveCompleteTutorial\":false,\"unlockableContentDataList\":"
              "[{\"currentUnlockableContentID\":0,\"unlockedContentList\":[0]}]}");
    // As a double, this float would print as 0.10000000149...; the text must be the short 0.1,
    // which still parses back to exactly the same float.
    r.levelGiftProgression = 0.1f;
    // The largest 64-bit value. A trip through a double, exact only up to 2^53, would change its
    // digits.
    r.softCurrency = 18446744073709551615ull;
    const std::string json = r.ToJson();
    EXPECT_NE(json.find("\"levelGiftProgression\":0.1,"), std::string::npos);
    EXPECT_NE(json.find("\"softCurrency\":18446744073709551615,"), std::string::npos);
    Saved back;
    std::string error;
    ASSERT_TRUE(back.FromJson(json, error));
    EXPECT_EQ(back.softCurrency, r.softCurrency);
    EXPECT_EQ(back.levelGiftProgression, 0.1f);
}

TEST(GameDatas, FreshStartGivesDefaultsEverywhere) {
    GameHarness h;
    h.BootAndSettle();
    const auto& s = h.datas().savedDatas();
    EXPECT_EQ(s.playerName, "PLAYER");
    // One entry for each content type in the assets, each starting with item 0 unlocked and
    // current.
    ASSERT_EQ(s.unlockableContentDataList.size(), h.content.assets->unlockableContentInfoArray.size());
    for (const auto& d : s.unlockableContentDataList) {
        EXPECT_EQ(d.currentUnlockableContentID, 0);
        EXPECT_EQ(d.unlockedContentList, std::vector<int>{0});
    }
    EXPECT_TRUE(h.datas().isSoundActive());
    EXPECT_EQ(h.datas().sfxVolume(), 1.0f);
    EXPECT_FALSE(std::filesystem::exists(Saved::path()));  // created by the first dirty save
}

TEST(GameDatas, RepairAppendsTypesFillsEmptyListsAndRestoresTheName) {
    GameHarness h;
    // Plants three things to repair: an empty name, a second entry with an empty list, and two
    // entries where three types are asked for. The first entry is sound and must come through
    // unchanged.
    WriteRaw(Saved::path(), engine::io::NrbfString::Encode(
                                "{\"playerName\":\"\",\"keyCount\":2,\"unlockableContentDataList\":["
                                "{\"currentUnlockableContentID\":3,\"unlockedContentList\":[0,3]},"
                                "{\"currentUnlockableContentID\":0,\"unlockedContentList\":[]}]}"));
    Saved r = Saved::LoadDatas();
    Saved::UpdateSaveDatas(r, 3);
    EXPECT_EQ(r.playerName, "PLAYER");
    EXPECT_EQ(r.keyCount, 2);
    ASSERT_EQ(r.unlockableContentDataList.size(), 3u);
    EXPECT_EQ(r.unlockableContentDataList[0].unlockedContentList, (std::vector<int>{0, 3}));
    EXPECT_EQ(r.unlockableContentDataList[0].currentUnlockableContentID, 3);
    EXPECT_EQ(r.unlockableContentDataList[1].unlockedContentList, std::vector<int>{0});
    EXPECT_EQ(r.unlockableContentDataList[2].unlockedContentList, std::vector<int>{0});
    Saved::UpdateSaveDatas(r, 1);  // extra entries beyond the number of types remain
    EXPECT_EQ(r.unlockableContentDataList.size(), 3u);
}

TEST(GameDatas, UnreadableSaveIsMovedAsideAndTheBackupTakesOver) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases break at different stages: bytes that aren't the wrapper, a wrapper cut short,
    // valid wrappers around an array and around text that isn't JSON, and no bytes at all. The
    // explicit length 11 keeps the trailing zero byte, which building from a plain C string would
    // drop.
    const std::vector<Case> cases = {
        {"arbitrary bytes", std::string("\x13\x37garbage\xff\x00", 11)},
        {"truncated", engine::io::NrbfString::Encode("{\"keyCount\":1}").substr(0, 20)},
        {"not an object", engine::io::NrbfString::Encode("[1,2,3]")},
        {"not json", engine::io::NrbfString::Encode("keyCount=1")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        for (bool withBackup : {false, true}) {
            // A new harness for each combination keeps files set aside in one round out of the
            // next round's count.
            GameHarness h;
            if (withBackup) {
                Saved good;
                good.levelProgression = 7;
                WriteRaw(Saved::backupPath(), good.ToFileBytes());
            }
            WriteRaw(Saved::path(), c.bytes);
            // Starts after the files are planted, so the errors counted come from the load.
            engine::LogCapture log;
            Saved r = Saved::LoadDatas();
            // Level 7 can only come from the backup; without one the load falls back to the
            // default 0.
            EXPECT_EQ(r.levelProgression, withBackup ? 7 : 0) << c.name;
            EXPECT_GE(log.ErrorCount(), 1) << c.name;
            EXPECT_TRUE(log.Contains("product.sav")) << c.name;
            // The bad file is kept aside, never deleted.
            int aside = 0;
            // rfind with position 0 matches only at the start, so this counts names beginning with
            // the prefix, whatever suffix follows.
            for (const auto& n : h.dir.Names()) aside += n.rfind("product.sav.bad", 0) == 0 ? 1 : 0;
            EXPECT_EQ(aside, 1) << c.name;
            if (withBackup) {
                // The first load has already moved the bad file away, so a second load must still
                // reach the same progress.
                EXPECT_EQ(Saved::LoadDatas().levelProgression, 7) << c.name;
            }
        }
    }
}

TEST(GameDatas, AFieldOfTheWrongTypeKeepsItsDefaultAndTheRest) {
    GameHarness h;
    // -5 is a number but can't fit the unsigned field, so it is reported like the text "two". The
    // unknown key adds no report, which is why two are expected and not three.
    WriteRaw(Saved::path(), engine::io::NrbfString::Encode(
                                "{\"softCurrency\":-5,\"keyCount\":\"two\",\"levelProgression\":4,\"unknown\":1}"));
    engine::LogCapture log;
    Saved r = Saved::LoadDatas();
    EXPECT_EQ(r.levelProgression, 4);
    EXPECT_EQ(r.softCurrency, 0u);
    EXPECT_EQ(r.keyCount, 0);
    EXPECT_EQ(log.Count("wrong type"), 2);
}

TEST(GameDatas, SaveWritesOnlyWhenDirtyAndKeepsTheBackup) {
    GameHarness h;
    h.BootAndSettle();
    // The counter belongs to the class, not to this harness, so only the difference from here
    // means anything.
    const int before = GameDatas::fileWriteCount();
    h.datas().SetKeyCount(1);
    h.datas().SaveDatas();
    // The first call writes and clears the dirty flag; this one finds nothing to write, so the
    // counter rises by one in total.
    h.datas().SaveDatas();
    EXPECT_EQ(GameDatas::fileWriteCount(), before + 1);
    EXPECT_FALSE(h.datas().dirty());
    h.datas().SetKeyCount(2);
    h.datas().SaveDatas();
    // The backup holds the previous save.
    Saved previous;
    std::string error;
    // Reads the backup file directly, because LoadDatas would return the newer main file.
    ASSERT_TRUE(previous.FromJson(ReadJsonOfSave(Saved::backupPath()), error));
    EXPECT_EQ(previous.keyCount, 1);
    EXPECT_EQ(Saved::LoadDatas().keyCount, 2);
}

TEST(GameDatas, VolumesAndSoundDriveTheMixer) {
    GameHarness h;
    h.BootAndSettle();
    struct Case {
        float volume;
        float db;
    };
    // The expected level is -80 * (1 - volume) dB: 0.25 gives -60 and 0.5 gives -40.
    for (const Case& c : {Case{0.5f, -40.0f}, Case{1.0f, 0.0f}, Case{0.0f, -80.0f}, Case{0.25f, -60.0f}}) {
        // Starts from 1, which no case expects, so a lookup that leaves the value untouched fails
        // the test.
        float music = 1, sfx = 1;
        h.datas().SetMusicVolume(c.volume);
        h.datas().SetSfxVolume(c.volume);
        engine::AudioMixer::Main().GetFloat("Music", music);
        engine::AudioMixer::Main().GetFloat("Sfx", sfx);
        EXPECT_FLOAT_EQ(music, c.db);
        EXPECT_FLOAT_EQ(sfx, c.db);
    }
    EXPECT_TRUE(h.datas().dirty());
    h.datas().SetIsSoundActive(false);
    float master = 0;
    engine::AudioMixer::Main().GetFloat("Master", master);
    // Switching sound off is expected to pull down Master, separately from the two volumes set
    // above.
    EXPECT_EQ(master, -80.0f);
}

TEST(GameDatas, SettingsRoundTripThroughTheSixPreferenceKeys) {
    {
        GameHarness h;
        h.BootAndSettle();
        h.datas().SetIsSoundActive(false);
        h.datas().SetIsVibrationActive(false);
        h.datas().SetSfxVolume(0.3f);
        h.datas().SetMusicVolume(0.7f);
        h.datas().SetEnableOENotifications(true);
        h.datas().SaveDatas();
        auto& prefs = engine::Preferences::Get();
        using K = GameDatas::PlayerPrefKey;
        // The popup flag is never set here, yet its key must be there too: a save writes all six
        // settings, not just the changed ones.
        for (const char* key : {K::soundActive, K::vibrationActive, K::sfxVolume, K::musicVolume,
                                K::enableOENotifications, K::firstTimeOEPopup}) {
            EXPECT_TRUE(prefs.HasKey(key)) << key;
        }
        // The fallback 9 differs from the stored value, so a missing key can't pass as a match.
        EXPECT_EQ(prefs.GetInt(K::soundActive, 9), 0);
        EXPECT_EQ(prefs.GetFloat(K::musicVolume, 9), 0.7f);
        // Drops the shared instance so the load below can't be answered from values still in
        // memory. The prefs reference was taken before this, so nothing after it uses it.
        engine::Preferences::ResetShared();  // as a new process would
        const auto loaded = GameDatas::PlayerPrefDatas::LoadDatas();
        EXPECT_FALSE(loaded.soundActive);
        EXPECT_FALSE(loaded.vibrationActive);
        EXPECT_EQ(loaded.sfxVolume, 0.3f);
        EXPECT_EQ(loaded.musicVolume, 0.7f);
        EXPECT_TRUE(loaded.enableOENotifications);
        EXPECT_TRUE(loaded.firstTimeOEPopup);
    }
}

TEST(GameDatas, DailyGiftNeedsOneWholeDay) {
    GameHarness h;
    h.BootAndSettle(true);
    EXPECT_TRUE(h.datas().hasDailyGiftAvailable());  // never given: stored 0
    h.datas().UpdateLastDailyGiftDate();
    EXPECT_EQ(h.datas().lastDailyGiftDate(), ApplicationManager::utcTime());
    EXPECT_FALSE(h.datas().hasDailyGiftAvailable());
    // The clock is the launch time plus the real time since start; move the real time on.
    engine::Time::state().realtime += 23 * 3600 + 59 * 60;
    // 23 h 59 min is 86340 s, one minute short of a day.
    EXPECT_FALSE(h.datas().hasDailyGiftAvailable());
    // Brings the total to 86400 s; the gift is due as soon as the day is full.
    engine::Time::state().realtime += 60;
    EXPECT_TRUE(h.datas().hasDailyGiftAvailable());
}

// A child process saving in a loop is killed at random moments; whatever is on disk afterwards must
// load as one of the records it wrote, never as lost progress.
TEST(GameDatas, KilledWhileSavingNeverLosesProgress) {
    GameHarness h;
    Saved first;
    first.levelProgression = 1;
    // A good save must exist before the first kill, so that each round has progress to find.
    ASSERT_TRUE(Saved::SaveDatas(first));
    // The fixed seed repeats the same delays on every run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 rng(1234);
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::Log::SetConsoleEnabled(false);
            // Each child continues from what the previous round left on disk, so the level only
            // grows from 1.
            Saved r = Saved::LoadDatas();
            // Has no exit: the child must never fall through into the parent's half of the test,
            // and ends only by the signal.
            for (int i = 0;; ++i) {
                r.levelProgression += 1;
                // Lengths from 0 to 699 make successive files differ in size, so a mix of an old
                // and a new save wouldn't decode as a whole record.
                r.playerName = std::string(static_cast<std::size_t>(i % 700), 'x');
                Saved::SaveDatas(r);
            }
        }
        usleep(std::uniform_int_distribution<int>(500, 20000)(rng));
        // SIGKILL can't be caught, so the child gets no chance to finish a write or clean up.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; otherwise the load could race with a save still in
        // progress.
        waitpid(pid, &status, 0);
        engine::LogCapture log;
        Saved loaded = Saved::LoadDatas();
        // Stricter than finding some progress: a load that reports an error fails even if it then
        // recovers.
        EXPECT_EQ(log.ErrorCount(), 0) << "round " << round;
        EXPECT_GE(loaded.levelProgression, 1) << "round " << round;
    }
}

// The shipped binary, run headless, leaves the save file and the preferences in the data folder.
TEST(GameBinary, HeadlessRunLeavesTheSaveAndThePreferences) {
    engine::test::TempDir dir;
    const std::string stats = (dir / "stats.json").string();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --frames 120 --data-dir " + dir.path().string() +
                            " --stats " + stats + " > " + (dir / "out.txt").string() + " 2>&1";
    // Output and errors both go to out.txt, which is printed if the run exits with anything but 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << engine::io::ReadFile(dir / "out.txt").value_or("(no output)");
    const std::string json = ReadJsonOfSave(dir / "product.sav");
    ASSERT_FALSE(json.empty());
    // ordered_json keeps the keys in file order, which the check on the first key needs; plain
    // json would sort them by name.
    auto j = nlohmann::ordered_json::parse(json);
    // The same 22 keys as in the default record above.
    EXPECT_EQ(j.size(), 22u);
    EXPECT_EQ(j.begin().key(), "lastApplicationLaunchTime");
    EXPECT_EQ(j["sessionCount"], 1);
    // A nonzero quit time shows that the file holds a save made after the quit was recorded, not
    // just one from startup.
    EXPECT_NE(j["lastApplicationQuitTime"], 0);
    engine::Preferences prefs(dir / "preferences.json");
    ASSERT_TRUE(prefs.Load());
    // One entry for each of the six preference keys, written even though this run was given no
    // settings to change.
    EXPECT_EQ(prefs.size(), 6u);
    auto s = nlohmann::json::parse(*engine::io::ReadFile(stats));
    EXPECT_EQ(s["frames"], 120);
    EXPECT_TRUE(s.contains("wallSeconds"));
    EXPECT_TRUE(s.contains("updateMsMedian"));
}
