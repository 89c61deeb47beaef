/*
 * Tests the saved progress and the settings, from the bytes on disk up to the real game program. A
 * record is JSON text wrapped by NrbfString; loading decodes it, checks it and clamps its values,
 * and falls back on the backup when the main file is missing or unusable. Saving turns the
 * previous file into the backup before the new one takes over, so the order of saves decides what
 * each file holds. The last tests kill processes or start the game binary and then inspect the
 * files left behind. Paths, preferences, mixer and clock are shared state, which is why cases tend
 * to build a fresh GameHarness.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/NrbfString.h"
#include "engine/services/Device.h"
#include "engine/scene/World.h"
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

// Replaces the whole file. The unnamed stream closes at the end of the statement, so the bytes can
// be read as soon as this returns, and binary mode keeps them unchanged.
void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Unwraps a save without going through LoadDatas, which could move the file aside or rewrite it. A
// missing file and one that cannot be decoded both give an empty string, so callers check for that
// first.
std::string ReadJsonOfSave(const std::filesystem::path& p) {
    auto bytes = engine::io::ReadFile(p);
    if (!bytes) return {};
    auto decoded = engine::io::NrbfString::Decode(*bytes);
    return decoded ? decoded.text : std::string();
}

}  // namespace

TEST(GameDatas, DefaultRecordJsonHasEveryKeyInFieldOrder) {
    Saved r;
    // One entry is enough to show what a new entry holds: item 0 equipped and item 0 owned.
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
    // As a double this float is 0.10000000149..., so the text 0.1 shows that it is written with
    // the digits a float needs. Read back, it must be the same float.
    r.levelGiftProgression = 0.1f;
    // The largest 64-bit value must pass through the JSON as an integer, since a double cannot
    // hold it exactly.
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
    // The boot creates one entry per type in the catalogue, and the loop below depends on that
    // match.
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
    // The name is empty, the first entry is sound and the second owns nothing, so one record
    // covers both what must be repaired and what must be left alone.
    WriteRaw(Saved::path(), engine::io::NrbfString::Encode(
                                "{\"playerName\":\"\",\"keyCount\":2,\"unlockableContentDataList\":["
                                "{\"currentUnlockableContentID\":3,\"unlockedContentList\":[0,3]},"
                                "{\"currentUnlockableContentID\":0,\"unlockedContentList\":[]}]}"));
    Saved r = Saved::LoadDatas();
    // The 3 is the number of content types. The two saved entries stay in place and a default one
    // is appended for the third type.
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
    // Each row fails at a different stage: the wrapper cannot be read, the wrapper is cut short,
    // the text is JSON but no object, the text is no JSON, or there are no bytes at all. The first
    // row passes its length of 11 because the last byte is a zero, which would otherwise be lost.
    const std::vector<Case> cases = {
        {"arbitrary bytes", std::string("\x13\x37garbage\xff\x00", 11)},
        {"truncated", engine::io::NrbfString::Encode("{\"keyCount\":1}").substr(0, 20)},
        {"not an object", engine::io::NrbfString::Encode("[1,2,3]")},
        {"not json", engine::io::NrbfString::Encode("keyCount=1")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        for (bool withBackup : {false, true}) {
            // A new harness for each combination gives a new folder, so files moved aside by one
            // case are not counted in the next.
            GameHarness h;
            if (withBackup) {
                Saved good;
                good.levelProgression = 7;
                WriteRaw(Saved::backupPath(), good.ToFileBytes());
            }
            WriteRaw(Saved::path(), c.bytes);
            engine::LogCapture log;
            Saved r = Saved::LoadDatas();
            // Without a backup the result is a default record with progress 0, so a damaged save
            // does not stop the game from starting.
            EXPECT_EQ(r.levelProgression, withBackup ? 7 : 0) << c.name;
            EXPECT_GE(log.ErrorCount(), 1) << c.name;
            EXPECT_TRUE(log.Contains("product.sav")) << c.name;
            // The bad file is kept aside, never deleted.
            int aside = 0;
            // rfind with position 0 tests whether the name starts with the prefix; the rest of the
            // name is left open.
            for (const auto& n : h.dir.Names()) aside += n.rfind("product.sav.bad", 0) == 0 ? 1 : 0;
            EXPECT_EQ(aside, 1) << c.name;
            if (withBackup) {
                EXPECT_EQ(Saved::LoadDatas().levelProgression, 7) << c.name;
            }
        }
    }
}

// Counts the files whose name starts with the prefix followed by .bad. A backup moved aside starts
// with product.sav.bak, so it does not count for the prefix product.sav.
int AsideCount(const engine::test::TempDir& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& name : dir.Names()) n += name.rfind(prefix + ".bad", 0) == 0 ? 1 : 0;
    return n;
}

// Sets both level counters to the same number, a record such as a player who won that many levels
// would have.
Saved WithProgress(int levels) {
    Saved r;
    r.levelProgression = levels;
    r.totalLevelDoneCount = levels;
    return r;
}

// A record that parses but does not fit is no save at all: it goes aside and the backup is used,
// instead of defaults overwriting the backup at the next save. Unknown keys and missing fields are
// not faults.
TEST(GameDatas, ARecordThatDoesNotFitIsMovedAsideAndTheBackupUsed) {
    struct Case {
        const char* json;
        bool fits;
        int progression;  // expected when it fits
    };
    // The refused rows hold a fraction, a number too large for an int, text in place of a number,
    // a number too large for a float, a negative balance and an object in place of the list,
    // followed by two records without a single known key. In the third row the good progress of 4
    // does not save the record.
    const Case cases[] = {
        {R"({"levelProgression":7.5})", false, 0},
        {R"({"levelProgression":1e30})", false, 0},
        {R"({"levelProgression":4,"keyCount":"two"})", false, 0},
        {R"({"levelGiftProgression":1e300})", false, 0},
        {R"({"softCurrency":-5})", false, 0},
        {R"({"unlockableContentDataList":{}})", false, 0},
        {R"({})", false, 0},
        {R"({"someOtherGame":1})", false, 0},
        {R"({"levelProgression":4,"fromANewerVersion":true})", true, 4},
        {R"({"levelProgression":4})", true, 4},  // older save: the other fields keep their defaults
    };
    for (const Case& c : cases) {
        GameHarness h;
        // Progress 9 appears in none of the rows, so finding it after the load proves that the
        // backup was used.
        WriteRaw(Saved::backupPath(), WithProgress(9).ToFileBytes());
        WriteRaw(Saved::path(), engine::io::NrbfString::Encode(c.json));
        engine::LogCapture log;
        Saved r = Saved::LoadDatas();
        EXPECT_EQ(r.levelProgression, c.fits ? c.progression : 9) << c.json;
        EXPECT_EQ(AsideCount(h.dir, "product.sav"), c.fits ? 0 : 1) << c.json;
        // A record that fits is loaded without an error line, even with an unknown key or with
        // most fields absent.
        EXPECT_EQ(log.ErrorCount(), c.fits ? 0 : 1) << c.json;
        if (!c.fits) {
            // One sentence: the file, what was wrong, what was done.
            EXPECT_TRUE(log.Contains("the save file " + Saved::path().string() + " could not be used (")) << c.json;
            EXPECT_TRUE(log.Contains("moved aside to " + Saved::path().string() + ".bad-")) << c.json;
            EXPECT_TRUE(log.Contains("; the progress was restored from the backup " + Saved::backupPath().string()))
                << c.json;
            // The backup survives the rewrite and the next save.
            EXPECT_EQ(Saved::LoadDatas().levelProgression, 9) << c.json;
            EXPECT_EQ(Saved::LoadDatas().levelProgression, 9) << c.json;
        }
    }
}

// Without a usable save the backup is the progress; when neither can be used, both are kept aside.
TEST(GameDatas, AMissingSaveLoadsItsBackupAndNothingUsableIsEverOverwritten) {
    struct Case {
        const char* name;
        bool saveIsFolder;  // else missing
        bool backupGood;
        int progression;
        const char* says;
    };
    const Case cases[] = {
        {"missing save, good backup", false, true, 6, "is missing; the progress was restored from the backup"},
        {"folder in the way, good backup", true, true, 6, "could not be used (it cannot be read: not a regular file)"},
        {"missing save, broken backup", false, false, 0, "could not be used either (its text is not JSON) and was moved aside"},
    };
    for (const Case& c : cases) {
        GameHarness h;
        // A folder under the name of the save exists but cannot be read as a file, which is a
        // different case from a missing one.
        if (c.saveIsFolder) std::filesystem::create_directory(Saved::path());
        // The broken backup is properly wrapped, and only its text, a lone brace, is bad, so the
        // fault is found when the JSON is parsed.
        WriteRaw(Saved::backupPath(), c.backupGood ? WithProgress(6).ToFileBytes() : engine::io::NrbfString::Encode("{"));
        engine::LogCapture log;
        EXPECT_EQ(Saved::LoadDatas().levelProgression, c.progression) << c.name;
        EXPECT_EQ(log.ErrorCount(), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.says)) << c.name;
        // A good backup stays where it is; a broken one is renamed so that a later save cannot
        // overwrite it.
        EXPECT_EQ(AsideCount(h.dir, "product.sav.bak"), c.backupGood ? 0 : 1) << c.name;
        // Two more saves: a good backup still holds the progress.
        Saved next = Saved::LoadDatas();
        next.keyCount = 1;
        // The first save may turn the old main file into the backup, and the second does the same
        // with the first. After both, main file and backup hold this record, so the progress must
        // have been in it.
        ASSERT_TRUE(Saved::SaveDatas(next)) << c.name;
        ASSERT_TRUE(Saved::SaveDatas(next)) << c.name;
        EXPECT_EQ(Saved::LoadDatas().levelProgression, c.progression) << c.name;
    }
}

TEST(GameDatas, OneBadUnlockEntryIsDroppedAlone) {
    GameHarness h;
    WriteRaw(Saved::path(), engine::io::NrbfString::Encode(
                                R"({"levelProgression":3,"unlockableContentDataList":[)"
                                R"({"currentUnlockableContentID":2,"unlockedContentList":[0,"x",2,-4]},)"
                                R"(7,)"
                                R"({"currentUnlockableContentID":1.5,"unlockedContentList":[0,1]}]})"));
    // The load and the repair both run under this capture, so the four lines counted below are the
    // total of the two steps.
    engine::LogCapture log;
    Saved r = Saved::LoadDatas();
    Saved::UpdateSaveDatas(r, 3);
    EXPECT_EQ(r.levelProgression, 3);
    ASSERT_EQ(r.unlockableContentDataList.size(), 3u);
    // The text and the negative index are dropped, while 0 and 2 keep their order.
    EXPECT_EQ(r.unlockableContentDataList[0].unlockedContentList, (std::vector<int>{0, 2}));
    EXPECT_EQ(r.unlockableContentDataList[0].currentUnlockableContentID, 2);
    // The broken entry keeps its place, so the third type keeps its own unlocks.
    EXPECT_EQ(r.unlockableContentDataList[1].unlockedContentList, std::vector<int>{0});
    EXPECT_EQ(r.unlockableContentDataList[2].unlockedContentList, (std::vector<int>{0, 1}));
    // The id 1.5 falls back to 0, but the list beside it, [0, 1], is kept: a bad id does not cost
    // the player the unlocks.
    EXPECT_EQ(r.unlockableContentDataList[2].currentUnlockableContentID, 0);
    EXPECT_EQ(log.ErrorCount(), 4);  // "x", -4, the entry 7, the id 1.5: one line each
    EXPECT_EQ(log.Count(Saved::path().string() + ": unlockableContentDataList["), 4);
    // Faults inside the unlock list are mended in place, unlike a bad top-level field, for which
    // the whole file goes aside.
    EXPECT_EQ(AsideCount(h.dir, "product.sav"), 0);
}

// Values of the right type but beyond what they can mean are brought into range, one line each.
TEST(GameDatas, SavedValuesAreClampedOnLoadWithOneLineEach) {
    struct Case {
        const char* json;
        const char* field;
        std::function<bool(const Saved&)> check;
    };
    // Negative counts become 0, a key count of 1000000 becomes 3 and a gauge of 2.5 becomes 1.
    // These values fit their types, so the record stays in use, unlike the 1e30 in the earlier
    // test.
    const Case cases[] = {
        {R"({"levelProgression":-5})", "levelProgression", [](const Saved& r) { return r.levelProgression == 0; }},
        {R"({"postGameLevelDoneCount":-1})", "postGameLevelDoneCount", [](const Saved& r) { return r.postGameLevelDoneCount == 0; }},
        {R"({"totalLevelDoneCount":-2147483648})", "totalLevelDoneCount", [](const Saved& r) { return r.totalLevelDoneCount == 0; }},
        {R"({"keyCount":1000000})", "keyCount", [](const Saved& r) { return r.keyCount == 3; }},
        {R"({"levelGiftProgression":2.5})", "levelGiftProgression", [](const Saved& r) { return r.levelGiftProgression == 1.0f; }},
        {R"({"rateboxShown":-3})", "rateboxShown", [](const Saved& r) { return r.rateboxShown == 0; }},
    };
    for (const Case& c : cases) {
        GameHarness h;
        WriteRaw(Saved::path(), engine::io::NrbfString::Encode(c.json));
        engine::LogCapture log;
        EXPECT_TRUE(c.check(Saved::LoadDatas())) << c.json;
        EXPECT_EQ(log.ErrorCount(), 1) << c.json;
        // The space after the field name makes the whole name match, not just the beginning of a
        // longer one.
        EXPECT_EQ(log.Count(Saved::path().string() + ": " + c.field + " "), 1) << c.json;
        // The repaired record is what is on disk now.
        EXPECT_TRUE(c.check(Saved::LoadDatas())) << c.json;
    }
}

TEST(GameDatas, ContentIndicesAndVolumesOutOfRangeAreBroughtBack) {
    GameHarness h;
    WriteRaw(Saved::path(), engine::io::NrbfString::Encode(
                                R"({"unlockableContentDataList":[{"currentUnlockableContentID":99,"unlockedContentList":[0,99]}]})"));
    auto& prefs = engine::Preferences::Get();
    // Both comparisons, below 0 and above 1, are false for NaN, so a plain range test would let it
    // through to the mixer.
    prefs.SetFloat(GameDatas::PlayerPrefKey::sfxVolume, std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat(GameDatas::PlayerPrefKey::musicVolume, 2.0f);
    // Starts before the boot, because the saved indices and the volumes are checked while the game
    // starts.
    engine::LogCapture log;
    h.BootAndSettle();
    const auto& list = h.datas().savedDatas().unlockableContentDataList;
    // Stops here if there is no entry, since the next lines read list[0].
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].currentUnlockableContentID, 0);
    EXPECT_EQ(list[0].unlockedContentList, std::vector<int>{0});
    EXPECT_EQ(h.datas().sfxVolume(), 1.0f);
    EXPECT_EQ(h.datas().musicVolume(), 1.0f);
    // Start at 1, which is not the expected result, so a parameter that was not set would be
    // noticed. Full volume is 0 dB.
    float sfx = 1, music = 1;
    engine::AudioMixer::Main().GetFloat("Sfx", sfx);
    engine::AudioMixer::Main().GetFloat("Music", music);
    EXPECT_EQ(sfx, 0.0f);
    EXPECT_EQ(music, 0.0f);
    // One line for the equipped id 99 and one for the 99 in the owned list.
    EXPECT_EQ(log.Count("unlockableContentDataList[0]"), 2);
    EXPECT_EQ(log.Count("preferences.json: sfxVolume nan is out of range [0, 1]; 1 is used"), 1);
    EXPECT_EQ(log.Count("preferences.json: musicVolume 2 is out of range [0, 1]; 1 is used"), 1);
}

TEST(GameDatas, SaveWritesOnlyWhenDirtyAndKeepsTheBackup) {
    GameHarness h;
    h.BootAndSettle();
    // The counter is static and goes on counting across tests, so only the difference is
    // meaningful.
    const int before = GameDatas::fileWriteCount();
    h.datas().SetKeyCount(1);
    h.datas().SaveDatas();
    // Nothing changed since the save above, so this call must not write. A second write would also
    // push the previous record out of the backup.
    h.datas().SaveDatas();
    EXPECT_EQ(GameDatas::fileWriteCount(), before + 1);
    EXPECT_FALSE(h.datas().dirty());
    h.datas().SetKeyCount(2);
    h.datas().SaveDatas();
    // The backup holds the previous save.
    Saved previous;
    std::string error;
    // Reads the backup directly, because LoadDatas would return the main file.
    ASSERT_TRUE(previous.FromJson(ReadJsonOfSave(Saved::backupPath()), error));
    EXPECT_EQ(previous.keyCount, 1);
    EXPECT_EQ(Saved::LoadDatas().keyCount, 2);
}

// A crash loses at most the last second: every change of what is saved is written a second later.
TEST(GameDatas, EveryChangeOfSavedProgressReachesTheDiskWithinASecond) {
    using Type = Quillo::UnlockableContentType;
    // One way to change the progress, with a check that looks for the change in a record loaded
    // from disk.
    struct Case {
        const char* name;
        std::function<void(GameDatas&)> change;
        std::function<bool(const Saved&)> onDisk;
    };
    const Case cases[] = {
        {"keys", [](GameDatas& d) { d.SetKeyCount(2); }, [](const Saved& r) { return r.keyCount == 2; }},
        {"unlock", [](GameDatas& d) { d.UnlockContent(Type::TYPE1, 1); },
         [](const Saved& r) { return r.unlockableContentDataList[0].unlockedContentList == std::vector<int>{0, 1}; }},
        {"equip", [](GameDatas& d) { d.SetCurrentUnlockableContent(Type::TYPE1, 0); d.UnlockContent(Type::TYPE1, 2); d.SetCurrentUnlockableContent(Type::TYPE1, 2); },
         [](const Saved& r) { return r.unlockableContentDataList[0].currentUnlockableContentID == 2; }},
        {"gift gauge", [](GameDatas& d) { d.SetLevelGiftProgression(0.5f); },
         [](const Saved& r) { return r.levelGiftProgression == 0.5f; }},
        {"name", [](GameDatas& d) { d.SetPlayerName("Ada"); }, [](const Saved& r) { return r.playerName == "Ada"; }},
    };
    for (const Case& c : cases) {
        GameHarness h;
        h.BootAndSettle();
        // Lets the changes of the boot be written first, so that the write counted below belongs
        // to the change under test.
        h.Seconds(1.5);  // whatever the boot changed is written by now
        const int before = GameDatas::fileWriteCount();
        c.change(h.datas());
        // The write is due one second after the change: at 0.9 s there is none, and at 0.9 + 0.2 =
        // 1.1 s there must be one.
        h.Seconds(0.9);
        EXPECT_EQ(GameDatas::fileWriteCount(), before) << c.name;
        h.Seconds(0.2);
        // Exactly one write, even for the equip row with its three calls: changes made together
        // share a write.
        EXPECT_EQ(GameDatas::fileWriteCount(), before + 1) << c.name;
        EXPECT_TRUE(c.onDisk(Saved::LoadDatas())) << c.name;
    }
}

TEST(GameDatas, VolumesAndSoundDriveTheMixer) {
    GameHarness h;
    h.BootAndSettle();
    struct Case {
        float volume;
        float db;
    };
    // The level is (volume - 1) * 80 dB, so 0.25 gives -0.75 * 80 = -60. The scale runs from -80
    // at volume 0 to 0 at full volume.
    for (const Case& c : {Case{0.5f, -40.0f}, Case{1.0f, 0.0f}, Case{0.0f, -80.0f}, Case{0.25f, -60.0f}}) {
        float music = 1, sfx = 1;
        h.datas().SetMusicVolume(c.volume);
        h.datas().SetSfxVolume(c.volume);
        engine::AudioMixer::Main().GetFloat("Music", music);
        engine::AudioMixer::Main().GetFloat("Sfx", sfx);
        EXPECT_FLOAT_EQ(music, c.db);
        EXPECT_FLOAT_EQ(sfx, c.db);
    }
    // The volumes are part of what SaveDatas writes, so setting them has to mark the data as
    // changed.
    EXPECT_TRUE(h.datas().dirty());
    h.datas().SetIsSoundActive(false);
    float master = 0;
    engine::AudioMixer::Main().GetFloat("Master", master);
    // Sound off puts the master at the bottom of the scale; the music and effects levels are
    // separate parameters.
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
        // firstTimeOEPopup was not set above and must be there all the same, so a save writes all
        // six keys and not just the changed ones.
        for (const char* key : {K::soundActive, K::vibrationActive, K::sfxVolume, K::musicVolume,
                                K::enableOENotifications, K::firstTimeOEPopup}) {
            EXPECT_TRUE(prefs.HasKey(key)) << key;
        }
        // The fallback 9 is a value this setting does not take, so a missing key could not pass
        // for the stored 0.
        EXPECT_EQ(prefs.GetInt(K::soundActive, 9), 0);
        EXPECT_EQ(prefs.GetFloat(K::musicVolume, 9), 0.7f);
        // Drops the shared copy in memory, so the values loaded next have to come from the file.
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
    // Stores the current time as the date of the gift, which starts the wait for the next one.
    h.datas().UpdateLastDailyGiftDate();
    EXPECT_EQ(h.datas().lastDailyGiftDate(), ApplicationManager::utcTime());
    EXPECT_FALSE(h.datas().hasDailyGiftAvailable());
    // The clock is the launch time plus the real time since start; move the real time on.
    engine::Time::state().realtime += 23 * 3600 + 59 * 60;
    EXPECT_FALSE(h.datas().hasDailyGiftAvailable());
    engine::Time::state().realtime += 60;
    EXPECT_TRUE(h.datas().hasDailyGiftAvailable());
}

// A child process saving in a loop is killed at random moments; whatever is on disk afterwards must
// load as one of the records it wrote, never as lost progress.
TEST(GameDatas, KilledWhileSavingNeverLosesProgress) {
    GameHarness h;
    Saved first;
    first.levelProgression = 1;
    // A good record must be on disk before the first round, because a child can be killed before
    // it has finished a single save.
    ASSERT_TRUE(Saved::SaveDatas(first));
    // The fixed seed repeats the delays, but where in a save the kill lands still differs from run
    // to run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child shares the output of the test, and its log lines would mix with the
            // report.
            engine::Log::SetConsoleEnabled(false);
            Saved r = Saved::LoadDatas();
            // Has no end on purpose: the child must not return into the test runner, and SIGKILL
            // is what stops it.
            for (int i = 0;; ++i) {
                r.levelProgression += 1;
                // The name grows from 0 to 699 characters and starts again, so the records differ
                // in length and a half-written file would not look like a whole one.
                r.playerName = std::string(static_cast<std::size_t>(i % 700), 'x');
                Saved::SaveDatas(r);
            }
        }
        usleep(std::uniform_int_distribution<int>(500, 20000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes while the files are being
        // read, and no dead child is left behind.
        waitpid(pid, &status, 0);
        engine::LogCapture log;
        Saved loaded = Saved::LoadDatas();
        // Falling back on the backup would log an error, so zero errors means that the main file
        // itself was whole after the kill.
        EXPECT_EQ(log.ErrorCount(), 0) << "round " << round;
        EXPECT_GE(loaded.levelProgression, 1) << "round " << round;
    }
}

// A session whose last save failed must not end like a clean one.
TEST(GameBinary, AFailedSaveAtQuitMakesTheExitFail) {
    engine::test::TempDir dir;
    // An ordinary file where a parent folder is needed makes it impossible to create the data
    // folder, whatever rights the user has.
    WriteRaw(dir / "blocker", "a file where the data folder should be");
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --frames 90 --data-dir " +
                            (dir / "blocker" / "data").string() + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    // The status from std::system packs the exit code together with other facts, so WEXITSTATUS is
    // valid only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = engine::io::ReadFile(out).value_or("");
    EXPECT_NE(text.find("the progress could not be saved at quit"), std::string::npos) << text;
    // The folder fault is one line, not one per path query.
    std::size_t lines = 0;
    // Goes on one character after each hit and so counts every occurrence of the message in the
    // output.
    for (std::size_t at = text.find("could not create folder"); at != std::string::npos;
         at = text.find("could not create folder", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << text;
}

// The game plays and wins levels and is killed at random moments: the progress on disk is never
// more than one level behind the last level it had moved on to.
TEST(GameBinary, KilledWhilePlayingLosesAtMostOneLevel) {
    engine::test::TempDir dir;
    std::mt19937 rng(77);
    // The highest level index the game moved on to in its output (the log counts levels from 1):
    // every level before it was won.
    auto lastLoadedIn = [](const std::string& file) {
        const std::string text = engine::io::ReadFile(file).value_or("");
        const std::string tag = "GameManager - Load level ";
        int last = -1;
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            // atoi reads the digits after the tag and stops at the first other character; the 1 is
            // subtracted because the log counts from 1.
            last = std::max(last, std::atoi(text.c_str() + at + tag.size()) - 1);
        }
        return last;
    };
    // Past the last level of the list play cycles through earlier ones: the check ends there.
    int levelCount = 0;
    {
        // Loads the content in this process just to learn the number of levels. The inner scope
        // releases it again before the first fork.
        Quillo::Content::GameContent content;
        engine::World world;
        content.Load();
        levelCount = static_cast<int>(content.assets->levels().size());
    }
    ASSERT_GT(levelCount, 1);
    int lastLoaded = 0;
#ifdef __SANITIZE_ADDRESS__
    constexpr int kRounds = 3;  // the sanitizer build plays ten times slower
#else
    constexpr int kRounds = 8;
#endif
    // Each round continues from the save of the one before, so lastLoaded only grows and the loop
    // ends once the last level is reached.
    for (int round = 0; round < kRounds && lastLoaded < levelCount - 1; ++round) {
        // One file per round, so that levels named in an earlier round cannot end the wait too
        // soon.
        const std::string out = (dir / ("out" + std::to_string(round) + ".txt")).string();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Sends both output streams of the child to the file that the parent polls, before the
            // game takes over the process.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            const std::string data = dir.path().string();
            ::execl(QUILLO_BINARY, QUILLO_BINARY, "--headless", "--autoplay", "--data-dir", data.c_str(), nullptr);
            // Reached only if execl fails. _exit leaves at once, so the child does not run the
            // rest of the tests or the exit handlers of the parent; 127 is the code shells use for
            // a command not found.
            _exit(127);
        }
        // Wait until it has won a level in this run (however fast this build plays), then kill it
        // at a random moment of the next one.
        for (int waited = 0; waited < 6000 && lastLoadedIn(out) <= lastLoaded; ++waited) usleep(20000);
        // Adds up to 1.2 s to the polling above, which itself gives up after 6000 turns of 20 ms,
        // or two minutes.
        usleep(std::uniform_int_distribution<int>(0, 1200000)(rng));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Read again after the kill, because more levels may have been loaded during the random
        // delay.
        const int loaded = lastLoadedIn(out);
        ASSERT_GT(loaded, lastLoaded) << "round " << round << ": no level won";
        // Reads the raw save, since LoadDatas could hide a damaged file by falling back on the
        // backup.
        const std::string json = ReadJsonOfSave(dir / "product.sav");
        ASSERT_FALSE(json.empty()) << "round " << round;
        Saved onDisk;
        std::string error;
        ASSERT_TRUE(onDisk.FromJson(json, error)) << error;
        // Moving on to index 3 means that levels 0 to 2 are won, a progress of 3. The save may lag
        // by one, so 2 passes and 1 fails.
        EXPECT_GE(onDisk.levelProgression, loaded - 1) << "round " << round;
        // The save can be ahead of the output, and the next round starts from the save, so the
        // higher of the two is the mark that round has to pass.
        lastLoaded = std::max(loaded, onDisk.levelProgression);
    }
}

// The shipped binary, run headless, leaves the save file and the preferences in the data folder.
TEST(GameBinary, HeadlessRunLeavesTheSaveAndThePreferences) {
    engine::test::TempDir dir;
    const std::string stats = (dir / "stats.json").string();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --frames 120 --data-dir " + dir.path().string() +
                            " --stats " + stats + " > " + (dir / "out.txt").string() + " 2>&1";
    // Later checks read files that this run writes, so a failed run stops the test and prints the
    // game's output.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << engine::io::ReadFile(dir / "out.txt").value_or("(no output)");
    const std::string json = ReadJsonOfSave(dir / "product.sav");
    ASSERT_FALSE(json.empty());
    // ordered_json keeps the keys in the order of the file. The plain json type sorts them, and
    // the check of the first key would be meaningless.
    auto j = nlohmann::ordered_json::parse(json);
    EXPECT_EQ(j.size(), 22u);
    EXPECT_EQ(j.begin().key(), "lastApplicationLaunchTime");
    EXPECT_EQ(j["sessionCount"], 1);
    // The time of quitting is 0 in a new record, so any other value shows that the save at quit
    // took place.
    EXPECT_NE(j["lastApplicationQuitTime"], 0);
    // A separate object on the file of that run, since the shared preferences belong to the test
    // process.
    engine::Preferences prefs(dir / "preferences.json");
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.size(), 8u) << "the six settings keys and the two accessibility ones";
    auto s = nlohmann::json::parse(*engine::io::ReadFile(stats));
    EXPECT_EQ(s["frames"], 120);
    EXPECT_TRUE(s.contains("wallSeconds"));
    EXPECT_TRUE(s.contains("updateMsMedian"));
}

// --level N starts at the game's level N (the refusals are in the command-line table).
TEST(GameBinary, LevelOptionStartsThere) {
    engine::test::TempDir dir;
    const std::string stats = (dir / "stats.json").string();
    const std::string out = (dir / "out.txt").string();
    // Runs the game for 30 frames and returns its exit code, or -1 if it did not end by itself,
    // which no check for 0 can mistake for success.
    auto run = [&](const std::string& level) {
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --frames 30 --level " + level + " --data-dir " +
                                dir.path().string() + " --stats " + stats + " > " + out + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("3"), 0) << engine::io::ReadFile(out).value_or("(no output)");
    // Levels are counted from 1 on the command line and from 0 in the statistics, so 3 becomes 2.
    EXPECT_EQ(nlohmann::json::parse(*engine::io::ReadFile(stats))["levelIndex"], 2);
}
