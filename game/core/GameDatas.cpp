/*
 * Keeps the player's progress and settings in memory and carries them to and from the disk.
 * Progress is JSON text wrapped in one encoded string, written atomically with the previous file
 * kept as backup; settings go through the preferences store. LoadDatas has to run before
 * LoadSettings, which pushes the loaded values to the mixer and the tween manager. Later changes
 * mark the data dirty and ask the application manager for a save, and SaveDatas writes only while
 * that mark is set. Unlockable content joins two lists by the same type and index: the catalogue
 * in the game assets and the unlocked indices in the save.
 */
#include "game/core/GameDatas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameConfig.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonRead.h"
#include "engine/io/NrbfString.h"
#include "engine/io/Paths.h"
#include "engine/services/Haptics.h"
#include "engine/services/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Utf8.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"

namespace Quillo {

namespace {

// Counts the progress files written successfully since the process started; failed writes and
// preference saves are not included.
int g_fileWrites = 0;

// Floats are written with their shortest round-trip decimal form ("0.1", not "0.10000000149").
double ShortestDouble(float f) {
    // to_chars without a format gives the shortest text that reads back as the same float. Reading
    // that text as a double gives the double nearest to the short decimal, which the JSON writer
    // then prints just as short. A plain cast would carry the float's rounding error into the
    // file. 32 bytes hold the longest such text, about 15 characters.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

using Json = nlohmann::ordered_json;
using engine::io::DescribeJson;

// The unlock list of one content type. A malformed entry or index is dropped alone, with a note;
// the entry keeps its place so that every later type keeps its own data.
bool ReadContentList(const Json& v, std::vector<GameDatas::SavedDatas::UnlockableContentData>& out,
                     std::vector<std::string>& notes) {
    // False here becomes an error in FromJson and rejects the whole file, unlike the faults inside
    // the list, which only cost their own entry or index.
    if (!v.is_array()) return false;
    std::vector<GameDatas::SavedDatas::UnlockableContentData> list;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& e = v[i];
        const std::string at = fmt::format("unlockableContentDataList[{}]", i);
        // Starts with the struct's defaults; each key found below replaces only its own field, so
        // a missing key is not an error and leaves no note.
        GameDatas::SavedDatas::UnlockableContentData d;
        if (!e.is_object()) {
            notes.push_back(fmt::format("{} {} is not an unlock entry; that type starts from its first content", at,
                                        DescribeJson(e)));
            list.push_back(std::move(d));
            continue;
        }
        if (auto it = e.find("currentUnlockableContentID"); it != e.end()) {
            int id = 0;
            // A value that is no int and a negative one are treated alike: the default index
            // stays.
            if (!engine::io::JsonToInt(*it, id) || id < 0) {
                notes.push_back(fmt::format("{}.currentUnlockableContentID {} is not a content index; 0 is used", at,
                                            DescribeJson(*it)));
            } else {
                d.currentUnlockableContentID = id;
            }
        }
        if (auto it = e.find("unlockedContentList"); it != e.end()) {
            if (!it->is_array()) {
                notes.push_back(fmt::format("{}.unlockedContentList {} is not a list; [0] is used", at, DescribeJson(*it)));
            } else {
                // The default content must go first, or it would be mixed with the saved indices.
                // For example [0, -3, 2] is read as [0, 2] with one note. If nothing survives, the
                // list stays empty here and UpdateSaveDatas later puts 0 back.
                d.unlockedContentList.clear();
                for (std::size_t k = 0; k < it->size(); ++k) {
                    int idx = 0;
                    if (engine::io::JsonToInt((*it)[k], idx) && idx >= 0) {
                        d.unlockedContentList.push_back(idx);
                    } else {
                        notes.push_back(fmt::format("{}.unlockedContentList[{}] {} is not a content index; dropped", at, k,
                                                    DescribeJson((*it)[k])));
                    }
                }
            }
        }
        list.push_back(std::move(d));
    }
    out = std::move(list);
    return true;
}

// Clamps a field to the nearest limit, both limits being allowed values, and leaves a note when it
// had to change something. A keyCount of -2 becomes 0 and a levelGiftProgression of 1.4 becomes 1.
template <typename T>
void KeepWithin(const char* key, T& field, T min, T max, std::vector<std::string>& notes) {
    if (field >= min && field <= max) return;
    const T nearest = field < min ? min : max;
    notes.push_back(fmt::format("{} {} is out of range [{}, {}]; {} is used", key, field, min, max, nearest));
    field = nearest;
}

// Maps the 0 to 1 setting in a straight line onto -80 to 0 decibels: 0 gives -80, 0.5 gives -40,
// 0.75 gives -20 and 1 gives 0. Values outside 0 to 1 would leave that span, which is why loading
// clamps volumes.
float VolumeToDecibels(float volume) { return volume * 80.0f - 80.0f; }

// Prefers the mixer supplied by the game assets and falls back on the engine's main one, so the
// volume setters also work while there are no assets or they carry no mixer.
engine::AudioMixer& Mixer() {
    if (GameAssets* a = ApplicationManager::assets(); a && a->audioMixer) return *a->audioMixer;
    return engine::AudioMixer::Main();
}

}  // namespace

// ---- SavedDatas --------------------------------------------------------------------------------

std::filesystem::path GameDatas::SavedDatas::path() { return engine::io::Paths::DataFile(FILENAME); }
// The backup keeps the full name of the save and adds a suffix, so both are obtained from the same
// data location.
std::filesystem::path GameDatas::SavedDatas::backupPath() {
    return engine::io::Paths::DataFile(std::string(FILENAME) + ".bak");
}

// The keys must stay identical to those FromJson looks up: a key renamed on one side only is no
// longer found, and that field silently falls back to its default. The ordered JSON type keeps the
// keys in the order they are assigned here.
std::string GameDatas::SavedDatas::ToJson() const {
    nlohmann::ordered_json j;
    j["lastApplicationLaunchTime"] = lastApplicationLaunchTime;
    j["consecutiveDaysLaunches"] = consecutiveDaysLaunches;
    j["lastApplicationQuitTime"] = lastApplicationQuitTime;
    j["firstApplicationLaunchTime"] = firstApplicationLaunchTime;
    j["sessionCount"] = sessionCount;
    j["subscribed"] = subscribed;
    j["lifeTimeCollect"] = lifeTimeCollect;
    j["rateboxShown"] = rateboxShown;
    j["fakeRVRetryUsed"] = fakeRVRetryUsed;
    j["fakeRVclaimMultiplierUsed"] = fakeRVclaimMultiplierUsed;
    j["playerName"] = playerName;
    j["softCurrency"] = softCurrency;
    j["hardCurrency"] = hardCurrency;
    j["keyCount"] = keyCount;
    j["levelGiftProgression"] = ShortestDouble(levelGiftProgression);
    j["haveGotFirstChestSkin"] = haveGotFirstChestSkin;
    j["lastDailyGiftDate"] = lastDailyGiftDate;
    j["levelProgression"] = levelProgression;
    j["postGameLevelDoneCount"] = postGameLevelDoneCount;
    j["totalLevelDoneCount"] = totalLevelDoneCount;
    j["haveCompleteTutorial"] = haveCompleteTutorial;
    auto list = nlohmann::ordered_json::array();
    for (const auto& d : unlockableContentDataList) {
        nlohmann::ordered_json e;
        e["currentUnlockableContentID"] = d.currentUnlockableContentID;
        e["unlockedContentList"] = d.unlockedContentList;
        list.push_back(std::move(e));
    }
    j["unlockableContentDataList"] = std::move(list);
    // A name typed by the player may hold broken UTF-8; never let it stop a save.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads straight into this object, so after a false return some fields may already be overwritten;
// ReadSaveFile therefore calls it on a fresh record. A missing key keeps the field's current
// value, which lets older saves load after a field is added. Problems come in two grades: `error`
// rejects the text, while `notes` lists repairs that were made.
bool GameDatas::SavedDatas::FromJson(const std::string& text, std::string& error, std::vector<std::string>* notes) {
    // With exceptions turned off, broken text yields a discarded value, tested next, instead of a
    // throw.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "its text is not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "its JSON is not an object";
        return false;
    }
    using namespace engine::io;
    // Counts the keys that were found, whatever their values, to tell a real save from an
    // unrelated JSON object.
    int known = 0;
    std::vector<std::string> fixes;
    // Looks up one key and hands its value to `read`, which returns false when the kind is wrong.
    // Reading goes on after a failure, but only the first failure is kept as the message.
    auto field = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        ++known;
        if (!read(*it) && error.empty()) error = fmt::format("field \"{}\" does not fit: {}", key, DescribeJson(*it));
    };
    // Builds a reader for a boolean field. Only true and false are accepted, so a 0 or 1 counts as
    // a misfit. The returned lambda refers to the member itself, not to a local copy, so it stays
    // valid after this call ends.
    auto flag = [](bool& out) {
        return [&out](const Json& v) {
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        };
    };
    // `field` and the check after it take a non-empty error as a failure, so a message left by the
    // caller from an earlier attempt would reject a good file.
    error.clear();
    field("lastApplicationLaunchTime", [&](const Json& v) { return JsonToUint32(v, lastApplicationLaunchTime); });
    field("consecutiveDaysLaunches", [&](const Json& v) { return JsonToUint32(v, consecutiveDaysLaunches); });
    field("lastApplicationQuitTime", [&](const Json& v) { return JsonToUint32(v, lastApplicationQuitTime); });
    field("firstApplicationLaunchTime", [&](const Json& v) { return JsonToUint32(v, firstApplicationLaunchTime); });
    field("sessionCount", [&](const Json& v) { return JsonToUint32(v, sessionCount); });
    field("subscribed", flag(subscribed));
    field("lifeTimeCollect", [&](const Json& v) { return JsonToUint32(v, lifeTimeCollect); });
    field("rateboxShown", [&](const Json& v) { return JsonToInt(v, rateboxShown); });
    field("fakeRVRetryUsed", flag(fakeRVRetryUsed));
    field("fakeRVclaimMultiplierUsed", flag(fakeRVclaimMultiplierUsed));
    field("playerName", [&](const Json& v) {
        if (!v.is_string()) return false;
        playerName = v.get<std::string>();
        return true;
    });
    field("softCurrency", [&](const Json& v) { return JsonToUint64(v, softCurrency); });
    field("hardCurrency", [&](const Json& v) { return JsonToUint64(v, hardCurrency); });
    field("keyCount", [&](const Json& v) { return JsonToInt(v, keyCount); });
    field("levelGiftProgression", [&](const Json& v) { return JsonToFloat(v, levelGiftProgression); });
    field("haveGotFirstChestSkin", flag(haveGotFirstChestSkin));
    field("lastDailyGiftDate", [&](const Json& v) { return JsonToUint32(v, lastDailyGiftDate); });
    field("levelProgression", [&](const Json& v) { return JsonToInt(v, levelProgression); });
    field("postGameLevelDoneCount", [&](const Json& v) { return JsonToInt(v, postGameLevelDoneCount); });
    field("totalLevelDoneCount", [&](const Json& v) { return JsonToInt(v, totalLevelDoneCount); });
    field("haveCompleteTutorial", flag(haveCompleteTutorial));
    field("unlockableContentDataList",
          [&](const Json& v) { return ReadContentList(v, unlockableContentDataList, fixes); });
    // A value of the wrong kind means the file is not what we wrote: better the backup than a guess.
    if (!error.empty()) return false;
    // Without this, {} or an object with only foreign keys would pass as a valid save full of
    // defaults, and the backup would never be tried.
    if (known == 0) {
        error = "it holds none of the saved fields";
        return false;
    }
    // Values of the right kind but outside what the game can mean are brought back into range.
    constexpr int kMax = std::numeric_limits<int>::max();
    // Runs only once each value is known to have the right kind. Unlike a wrong kind, a wrong
    // range does not reject the file.
    KeepWithin("rateboxShown", rateboxShown, 0, kMax, fixes);
    KeepWithin("keyCount", keyCount, 0, kMaxKeyCount, fixes);
    KeepWithin("levelGiftProgression", levelGiftProgression, 0.0f, 1.0f, fixes);
    KeepWithin("levelProgression", levelProgression, 0, kMax, fixes);
    KeepWithin("postGameLevelDoneCount", postGameLevelDoneCount, 0, kMax, fixes);
    KeepWithin("totalLevelDoneCount", totalLevelDoneCount, 0, kMax, fixes);
    // The repairs are already applied at this point; a caller that passes no list only gives up
    // the descriptions. On failure the caller's list is left untouched.
    if (notes) *notes = std::move(fixes);
    return true;
}

// ReadSaveFile undoes this in reverse order, first decoding the string and then parsing the JSON,
// so the two must change together.
std::string GameDatas::SavedDatas::ToFileBytes() const { return engine::io::NrbfString::Encode(ToJson()); }

namespace {

// Reads one save file into `record`. Returns false with a reason when it cannot be used at all; what
// was repaired on the way is logged, one line each.
bool ReadSaveFile(const std::filesystem::path& file, GameDatas::SavedDatas& record, std::string& reason) {
    std::string readError;
    auto bytes = engine::io::ReadFile(file, &readError);
    if (!bytes) {
        reason = "it cannot be read: " + readError;
        return false;
    }
    auto decoded = engine::io::NrbfString::Decode(*bytes);
    if (!decoded) {
        reason = "it does not hold a single string: " + decoded.error;
        return false;
    }
    // Parsing into a separate record keeps a half-read file out of the caller's one, which is
    // replaced only after everything has succeeded.
    GameDatas::SavedDatas fresh;
    std::vector<std::string> notes;
    // FromJson writes its error straight into `reason`, which ends up in the log line of
    // LoadDatas.
    if (!fresh.FromJson(decoded.text, reason, &notes)) return false;
    for (const auto& n : notes) engine::Log::Error(fmt::format("GameDatas - {}: {}", file.string(), n));
    record = std::move(fresh);
    return true;
}

// Looks at the entry itself and does not follow links, so a link whose target is gone still counts
// as present and is handled as an unusable save, not as a missing one. An error during the lookup
// does not throw and counts as absent.
bool Present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// An empty optional stands for a move that failed; the text completes the sentence "... and was
// ..." in the log lines of LoadDatas.
std::string AsideText(const std::optional<std::filesystem::path>& aside) {
    return aside ? "moved aside to " + aside->string() : std::string("left in place (it could not be moved)");
}

}  // namespace

// Tries the save, then the backup, then a fresh record, and returns a record completed by
// UpdateSaveDatas in each case. With neither file present, as on a first launch, `what` stays
// empty: nothing is logged and nothing is written here.
GameDatas::SavedDatas GameDatas::SavedDatas::LoadDatas() {
    SavedDatas record;
    const auto file = path();
    const auto backup = backupPath();
    // Writers killed mid-save leave their temporary files; nothing else ever removes them.
    engine::io::RemoveStaleTempFiles(file);
    engine::io::RemoveStaleTempFiles(backup);

    // Never delete what may still be rescued by hand: a save that cannot be used is moved aside,
    // then the backup is tried. One line says what was wrong and what was done.
    std::string what;
    if (Present(file)) {
        std::string reason;
        if (ReadSaveFile(file, record, reason)) {
            // This write goes through the normal save path, so the file just read becomes the
            // backup. It comes before UpdateSaveDatas, so what that call fills in or drops lives
            // in memory until a later save.
            SaveDatas(record);  // rewrite at once in the current format
            UpdateSaveDatas(record);
            return record;
        }
        record = SavedDatas();
        what = fmt::format("the save file {} could not be used ({}) and was {}", file.string(), reason,
                           AsideText(engine::io::MoveAside(file)));
    } else if (Present(backup)) {
        what = fmt::format("the save file {} is missing", file.string());
    }
    // A non-empty `what` means progress was expected but the main file could not supply it; only
    // then is the backup consulted.
    if (!what.empty()) {
        std::string reason;
        if (!Present(backup)) {
            engine::Log::Error(fmt::format("GameDatas - {}; there is no backup, so the game starts fresh", what));
        } else if (ReadSaveFile(backup, record, reason)) {
            engine::Log::Error(fmt::format("GameDatas - {}; the progress was restored from the backup {}", what,
                                           backup.string()));
            // Puts a main save file back at once, so the next launch does not depend on the backup
            // again.
            SaveDatas(record);
        } else {
            record = SavedDatas();
            engine::Log::Error(fmt::format(
                "GameDatas - {}; the backup {} could not be used either ({}) and was {}, so the game starts fresh", what,
                backup.string(), reason, AsideText(engine::io::MoveAside(backup))));
        }
    }
    // Reached by fresh and restored records alike; a fresh one also needs its player name and one
    // entry per content type.
    UpdateSaveDatas(record);
    return record;
}

// Returns false when the write fails and leaves the retry to the caller; GameDatas::SaveDatas does
// this by staying dirty. The folder is ensured first because the atomic write needs a place to put
// its file.
bool GameDatas::SavedDatas::SaveDatas(const SavedDatas& record) {
    engine::io::Paths::EnsureDir(path().parent_path());
    // The previous file is kept as the backup so that a damaged save can fall back on it.
    const bool ok = engine::io::WriteFileAtomic(path(), record.ToFileBytes(), backupPath());
    if (ok) ++g_fileWrites;
    return ok;
}

// Brings a record in line with the loaded catalogue: first the missing entries are added, then
// indices the catalogue does not have are removed. Without assets there is nothing to compare
// with, so only the basic defaults are filled in and saved indices are kept as they are.
void GameDatas::SavedDatas::UpdateSaveDatas(SavedDatas& record) {
    const GameAssets* assets = ApplicationManager::assets();
    if (!assets) {
        UpdateSaveDatas(record, 0);
        return;
    }
    const auto& types = assets->unlockableContentInfoArray;
    UpdateSaveDatas(record, types.size());
    // Indices past a type's list name nothing: equipping one would show nothing at all.
    for (std::size_t t = 0; t < types.size() && t < record.unlockableContentDataList.size(); ++t) {
        auto& d = record.unlockableContentDataList[t];
        const int count = static_cast<int>(types[t].unlockableContentArray.size());
        // With no contents every index would count as past the end, even 0, and the player's
        // unlocks for this type would be wiped.
        if (count == 0) continue;
        const auto at = fmt::format("GameDatas - {}: unlockableContentDataList[{}]", path().string(), t);
        auto& list = d.unlockedContentList;
        // remove_if moves the kept indices to the front in their old order and returns where the
        // leftovers begin. With 5 contents, [0, 3, 7, 5] keeps [0, 3] and drops two. The message
        // has to be built before the erase, since it counts the leftovers.
        const auto past = std::remove_if(list.begin(), list.end(), [&](int i) { return i >= count; });
        if (past != list.end()) {
            engine::Log::Error(fmt::format("{}.unlockedContentList: {} ind{} past the {} contents of this type dropped", at,
                                           list.end() - past, list.end() - past == 1 ? "ex" : "ices", count));
            list.erase(past, list.end());
            // Index 0 exists here because empty types were skipped above, so the type always keeps
            // one owned content.
            if (list.empty()) list = {0};
        }
        // The equipped index is stored apart from the unlocked list, so cleaning that list does
        // not cover it.
        if (d.currentUnlockableContentID >= count) {
            engine::Log::Error(fmt::format("{}.currentUnlockableContentID {} is past the {} contents of this type; 0 is used",
                                           at, d.currentUnlockableContentID, count));
            d.currentUnlockableContentID = 0;
        }
    }
}

// Fills gaps without touching saved values. The list only grows: a save with 2 entries and a
// catalogue of 4 types gets two default entries at the end, while entries beyond the catalogue are
// kept.
void GameDatas::SavedDatas::UpdateSaveDatas(SavedDatas& record, std::size_t contentTypeCount) {
    if (record.playerName.empty()) record.playerName = "PLAYER";
    auto& list = record.unlockableContentDataList;
    while (list.size() < contentTypeCount) list.push_back(UnlockableContentData{});
    for (auto& d : list) {
        // Each type owns at least its first content. RandomUnlockPrice relies on this when it
        // reads a list shorter than two as "nothing gained yet".
        if (d.unlockedContentList.empty()) d.unlockedContentList = {0};
    }
}

// Answers at once, before returning, with a null record, which OnCloudDatasLoaded takes as the
// signal to read the local save. GameDatas::LoadDatas counts on the callback having run when it
// raises its completion event.
void GameDatas::SavedDatas::LoadCloudDatas(const std::function<void(const SavedDatas*)>& callback) {
    if (callback) callback(nullptr);
}

void GameDatas::SavedDatas::SaveCloudDatas(const SavedDatas&) {}

// ---- PlayerPrefDatas -----------------------------------------------------------------------

GameDatas::PlayerPrefDatas GameDatas::PlayerPrefDatas::LoadDatas() {
    auto& prefs = engine::Preferences::Get();
    PlayerPrefDatas d;
    // A key that was never stored leaves the field's default in place. Booleans are kept as
    // integers, and any value but 0 reads as true.
    auto readBool = [&](const char* key, bool& field) {
        if (prefs.HasKey(key)) field = prefs.GetInt(key, field ? 1 : 0) != 0;
    };
    auto readFloat = [&](const char* key, float& field) {
        if (prefs.HasKey(key)) field = prefs.GetFloat(key, field);
    };
    readBool(PlayerPrefKey::soundActive, d.soundActive);
    readBool(PlayerPrefKey::vibrationActive, d.vibrationActive);
    // Volumes reach the mixer as decibels: only 0 to 1 means anything there.
    auto readVolume = [&](const char* key, const char* field, float& out) {
        readFloat(key, out);
        if (out >= 0.0f && out <= 1.0f) return;
        // NaN also gets here, since it fails both comparisons above. It needs its own case because
        // clamp would hand it back unchanged. So 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 1.
        const float used = std::isnan(out) ? 1.0f : std::clamp(out, 0.0f, 1.0f);
        engine::Log::Error(fmt::format("GameDatas - {}: {} {} is out of range [0, 1]; {} is used", prefs.filePath().string(),
                                       field, out, used));
        out = used;
    };
    readVolume(PlayerPrefKey::sfxVolume, "sfxVolume", d.sfxVolume);
    readVolume(PlayerPrefKey::musicVolume, "musicVolume", d.musicVolume);
    readBool(PlayerPrefKey::enableOENotifications, d.enableOENotifications);
    readBool(PlayerPrefKey::firstTimeOEPopup, d.firstTimeOEPopup);
    readBool(PlayerPrefKey::reducedMotion, d.reducedMotion);
    readBool(PlayerPrefKey::colorBlindPalette, d.colorBlindPalette);
    return d;
}

// Hands over the whole set of settings, changed or not, and then saves once. The result of that
// save decides whether GameDatas stays dirty.
bool GameDatas::PlayerPrefDatas::SaveDatas() const {
    auto& prefs = engine::Preferences::Get();
    prefs.SetInt(PlayerPrefKey::soundActive, soundActive ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::vibrationActive, vibrationActive ? 1 : 0);
    prefs.SetFloat(PlayerPrefKey::sfxVolume, sfxVolume);
    prefs.SetFloat(PlayerPrefKey::musicVolume, musicVolume);
    prefs.SetInt(PlayerPrefKey::enableOENotifications, enableOENotifications ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::firstTimeOEPopup, firstTimeOEPopup ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::reducedMotion, reducedMotion ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::colorBlindPalette, colorBlindPalette ? 1 : 0);
    return prefs.Save();
}

// ---- GameDatas -----------------------------------------------------------------------------

bool GameDatas::SetPlayerName(std::string name) {
    // The checks run in this order so that characters are counted only in valid UTF-8. The limit
    // applies to code points, not bytes, so an accented letter stored as one code point counts
    // once although it takes two bytes.
    const bool valid = !name.empty() && engine::ui::Utf8::IsValid(name) &&
                       engine::ui::Utf8::CodepointCount(name) <= static_cast<std::size_t>(kPlayerNameMaxLength) &&
                       std::none_of(name.begin(), name.end(), [](char c) {
                           // Where char is signed, the bytes of multi-byte characters are
                           // negative: 0xC3 would be -61, fall below 0x20 and be refused as a
                           // control character. The cast keeps such names valid.
                           const auto b = static_cast<unsigned char>(c);
                           return b < 0x20 || b == 0x7F;
                       });
    if (!valid) {
        engine::Log::Error("GameDatas - a player name must be 1 to " + std::to_string(kPlayerNameMaxLength) +
                           " printable characters: the name stays " + m_savedDatas.playerName);
        return false;
    }
    m_savedDatas.playerName = std::move(name);
    Changed();
    return true;
}

void GameDatas::SetUnlockableContentDataArray(std::vector<SavedDatas::UnlockableContentData> list) {
    m_savedDatas.unlockableContentDataList = std::move(list);
    Changed();
}

// Switches the master level between full and -80 decibels, the same floor a volume of 0 gives. The
// music and effects levels are left alone, so they return unchanged when sound is switched on
// again.
void GameDatas::SetIsSoundActive(bool active) {
    m_playerPrefDatas.soundActive = active;
    Mixer().SetFloat("Master", active ? 0.0f : -80.0f);
    Changed();
}

void GameDatas::SetIsVibrationActive(bool active) {
    m_playerPrefDatas.vibrationActive = active;
    // The device service follows the setting, whichever switch changed it.
    engine::Haptics::Get().SetHapticsActive(active);
    Changed();
}

// The setting keeps the 0 to 1 value and only the mixer receives decibels. LoadSettings also calls
// this to push the loaded value to the mixer.
void GameDatas::SetMusicVolume(float volume) {
    m_playerPrefDatas.musicVolume = volume;
    Mixer().SetFloat("Music", VolumeToDecibels(volume));
    Changed();
}

void GameDatas::SetSfxVolume(float volume) {
    m_playerPrefDatas.sfxVolume = volume;
    Mixer().SetFloat("Sfx", VolumeToDecibels(volume));
    Changed();
}

void GameDatas::SetEnableOENotifications(bool enable) {
    m_playerPrefDatas.enableOENotifications = enable;
    Changed();
}

void GameDatas::SetReducedMotion(bool reduced) {
    m_playerPrefDatas.reducedMotion = reduced;
    engine::TweenManager::SetMotionReduced(reduced);
    Changed();
}

void GameDatas::SetColorBlindPalette(bool active) {
    // Has to be read before the field is overwritten. Listeners are told only of a real change,
    // and after the new value is stored, so they can read it back.
    const bool changed = m_playerPrefDatas.colorBlindPalette != active;
    m_playerPrefDatas.colorBlindPalette = active;
    Changed();
    if (changed) onColorPaletteChange.Raise();
}

void GameDatas::SetFirstTimeOEPopup(bool first) {
    m_playerPrefDatas.firstTimeOEPopup = first;
    Changed();
}

void GameDatas::UpdateLastDailyGiftDate() {
    m_savedDatas.lastDailyGiftDate = ApplicationManager::utcTime();
    Changed();
}

bool GameDatas::hasDailyGiftAvailable() const {
    // The subtraction is done in signed 64 bits, so a clock set back before the last gift gives a
    // negative number and no gift, not a huge wrapped one. The wait is 86400 full seconds, not a
    // calendar day: after 86399 seconds the division gives 0, one second later it gives 1.
    const std::int64_t diff =
        static_cast<std::int64_t>(ApplicationManager::utcTime()) - static_cast<std::int64_t>(m_savedDatas.lastDailyGiftDate);
    return diff / 86400 >= 1;
}

// Reads the settings first and the progress second, and raises the event only when both are in
// memory. The settings are not applied to the engine here; LoadSettings does that.
void GameDatas::LoadDatas() {
    m_playerPrefDatas = PlayerPrefDatas::LoadDatas();
    SavedDatas::LoadCloudDatas([this](const SavedDatas* record) { OnCloudDatasLoaded(record); });
    onLoadComplete.Raise();
}

// A cloud record replaces the progress in memory and is written over the local save at once; a
// null one means the local files decide.
void GameDatas::OnCloudDatasLoaded(const SavedDatas* record) {
    if (record) {
        m_savedDatas = *record;
        SavedDatas::SaveDatas(m_savedDatas);
    } else {
        m_savedDatas = SavedDatas::LoadDatas();
    }
}

// Reuses the setters so that the loaded values reach the mixer and the tween manager. Those
// setters also mark the data dirty although nothing differs from the disk, hence the reset at the
// end. That reset would also hide a genuine unsaved change, so this belongs right after LoadDatas.
void GameDatas::LoadSettings() {
    SetIsSoundActive(m_playerPrefDatas.soundActive);
    SetMusicVolume(m_playerPrefDatas.musicVolume);
    SetSfxVolume(m_playerPrefDatas.sfxVolume);
    SetReducedMotion(m_playerPrefDatas.reducedMotion);
    m_dirty = false;
}

// True means that nothing is left to write, which includes the case where nothing had changed.
bool GameDatas::SaveDatas() {
    if (!m_dirty) return true;
    // Both writes are run before their results are combined, so a failed progress save does not
    // keep the settings from being stored.
    const bool saved = SavedDatas::SaveDatas(m_savedDatas);
    const bool settingsSaved = m_playerPrefDatas.SaveDatas();
    // A failed write keeps the data dirty so the next save tries again.
    m_dirty = !(saved && settingsSaved);
    return !m_dirty;
}

void GameDatas::Changed() {
    // Set before the save is requested, because SaveDatas returns early while the data is not
    // dirty. Setters call this after storing their value, so the save sees the new one.
    m_dirty = true;
    // Every change of what is saved reaches the disk a second after the last one, so a crash loses
    // at most that second.
    ApplicationManager::SaveGameDatas();
}

int GameDatas::fileWriteCount() { return g_fileWrites; }

// ---- unlockable content --------------------------------------------------------------------

namespace {
// The position in this list is the numeric value of the content type. The empty list is static
// because a reference to it is returned.
const std::vector<UnlockableContentInfo>& Catalogue() {
    static const std::vector<UnlockableContentInfo> kNone;
    const GameAssets* a = ApplicationManager::assets();
    return a ? a->unlockableContentInfoArray : kNone;
}
// Null for a type the catalogue does not cover. A negative value becomes a huge index in the
// unsigned cast and fails the same test.
const UnlockableContentInfo* Info(UnlockableContentType type) {
    const auto& c = Catalogue();
    const auto i = static_cast<std::size_t>(type);
    return i < c.size() ? &c[i] : nullptr;
}
}  // namespace

// Points into the saved list, so the pointer must not be kept across anything that grows or
// replaces that list. Null means that the save has no entry for this type.
GameDatas::SavedDatas::UnlockableContentData* GameDatas::ContentData(UnlockableContentType type) {
    auto& list = m_savedDatas.unlockableContentDataList;
    const auto i = static_cast<std::size_t>(type);
    return i < list.size() ? &list[i] : nullptr;
}

const GameDatas::SavedDatas::UnlockableContentData* GameDatas::ContentData(UnlockableContentType type) const {
    // Casting const away is sound here: the other overload only looks up the entry, and the result
    // is handed out as const again.
    return const_cast<GameDatas*>(this)->ContentData(type);
}

const std::vector<UnlockableContent>& GameDatas::GetUnlockableContentArray(UnlockableContentType type) const {
    static const std::vector<UnlockableContent> kNone;
    const UnlockableContentInfo* info = Info(type);
    return info ? info->unlockableContentArray : kNone;
}

// Accepts any index and returns null outside the list, so the -1 from GetContentIndex can be
// passed on directly.
const UnlockableContent* GameDatas::GetUnlockableContent(UnlockableContentType type, int index) const {
    const auto& arr = GetUnlockableContentArray(type);
    return index >= 0 && index < static_cast<int>(arr.size()) ? &arr[static_cast<std::size_t>(index)] : nullptr;
}

// Compares addresses, not values: only a pointer into the catalogue's own list is found, while a
// copy of a content gives -1.
int GameDatas::GetContentIndex(const UnlockableContent* content) const {
    if (!content) return -1;
    const auto& arr = GetUnlockableContentArray(content->unlockableContentType);
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (&arr[i] == content) return static_cast<int>(i);
    }
    return -1;
}

// Returns the live list of owned indices, so a later unlock shows up in it. An unknown type gives
// an empty list.
const std::vector<int>& GameDatas::GetUnlockableContentSaveArray(UnlockableContentType type) const {
    static const std::vector<int> kNone;
    const auto* d = ContentData(type);
    return d ? d->unlockedContentList : kNone;
}

const UnlockableContent* GameDatas::GetCurrentUnlockableContent(UnlockableContentType type) const {
    const auto* d = ContentData(type);
    return d ? GetUnlockableContent(type, d->currentUnlockableContentID) : nullptr;
}

// The new index is stored before the event is raised, so listeners can already query it. The event
// is raised even when the same content is equipped again, and it carries null when the index has
// no content.
void GameDatas::SetCurrentUnlockableContent(UnlockableContentType type, int index) {
    auto* d = ContentData(type);
    if (!d) return;
    d->currentUnlockableContentID = index;
    Changed();
    onEquipUnlockableContent.Raise(GetUnlockableContent(type, index));
}

void GameDatas::SetCurrentUnlockableContent(const UnlockableContent* content) {
    if (!content) return;
    SetCurrentUnlockableContent(content->unlockableContentType, GetContentIndex(content));
}

bool GameDatas::IsContentUnlocked(UnlockableContentType type, int index) const {
    const auto& list = GetUnlockableContentSaveArray(type);
    return std::find(list.begin(), list.end(), index) != list.end();
}

// The claim type has no influence on the answer: ownership is recorded by type and index alone.
bool GameDatas::IsContentUnlocked(UnlockableContentType type, int index, ClaimType) const {
    return IsContentUnlocked(type, index);
}

bool GameDatas::IsContentUnlocked(const UnlockableContent* content) const {
    return content && IsContentUnlocked(content->unlockableContentType, GetContentIndex(content));
}

// Returns true only when the content is newly owned; one already owned or a type without a save
// entry gives false and changes nothing. Unlocking does not equip.
bool GameDatas::UnlockContent(UnlockableContentType type, int index) {
    if (IsContentUnlocked(type, index)) return false;
    auto* d = ContentData(type);
    if (!d) return false;
    d->unlockedContentList.push_back(index);
    Changed();
    const GameConfig* config = ApplicationManager::config();
    // One content named in the configuration also sets the first-chest flag, however it was
    // unlocked. With the default of -1 for its type, no type that has a save entry can match.
    if (config && static_cast<int>(type) == config->ui.firstChestItemTypeIndex && index == config->ui.firstChestItemIndex) {
        SetHaveGotFirstChestSkin(true);
    }
    return true;
}

bool GameDatas::UnlockContent(const UnlockableContent* content) {
    return content && UnlockContent(content->unlockableContentType, GetContentIndex(content));
}

// Counts what a random purchase can still yield: contents claimed through the shop and not yet
// owned. Contents with another claim type are ignored even when locked.
int GameDatas::RandomUnlockableContentRemainingCount(UnlockableContentType type) const {
    const auto& arr = GetUnlockableContentArray(type);
    int n = 0;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (arr[i].claimType == ClaimType::Shop && !IsContentUnlocked(type, static_cast<int>(i))) ++n;
    }
    return n;
}

bool GameDatas::HasRandomUnlockableContentRemaining() const {
    for (std::size_t t = 0; t < Catalogue().size(); ++t) {
        if (RandomUnlockableContentRemainingCount(static_cast<UnlockableContentType>(t)) > 0) return true;
    }
    return false;
}

// `count` is the number of eligible contents to draw from; 0 asks for it to be counted here, which
// spares callers the extra call. Nothing is unlocked, and an empty selection means there was
// nothing to pick.
GameDatas::ContentSelection GameDatas::SelectRandomUnlockableContent(UnlockableContentType type, int count) const {
    if (count == 0) count = RandomUnlockableContentRemainingCount(type);
    ContentSelection out;
    out.type = type;
    if (count <= 0) return out;
    const auto& arr = GetUnlockableContentArray(type);
    int r = engine::Random::Range(0, count);
    // Skip what is not on sale or already owned: r ends on the r-th eligible content.
    for (int i = 0; i <= r && i < static_cast<int>(arr.size()); ++i) {
        // Each ineligible content passed moves the target one further. Take five contents where 0
        // is owned and 2 is not on sale, with r drawn as 1: index 0 makes it 2, index 2 makes it
        // 3, and the loop ends with r at 3, the second of the eligible 1, 3 and 4.
        if (arr[static_cast<std::size_t>(i)].claimType != ClaimType::Shop || IsContentUnlocked(type, i)) ++r;
    }
    // A caller's count larger than the real number of eligible contents can push r past the end;
    // the selection then keeps no content.
    if (r < static_cast<int>(arr.size())) {
        out.content = &arr[static_cast<std::size_t>(r)];
        out.index = r;
    }
    return out;
}

// Draws a type first and a content second, so each type with something left competes as one
// candidate no matter how many contents remain in it. Types with nothing left are filtered out
// beforehand, so the second draw has something to choose from.
GameDatas::ContentSelection GameDatas::SelectRandomUnlockableContent() const {
    std::vector<UnlockableContentType> types;
    for (std::size_t t = 0; t < Catalogue().size(); ++t) {
        const auto type = static_cast<UnlockableContentType>(t);
        if (RandomUnlockableContentRemainingCount(type) > 0) types.push_back(type);
    }
    if (types.empty()) return {};
    const auto type = types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(types.size())))];
    return SelectRandomUnlockableContent(type, 0);
}

// Returns the content it unlocked, or null when nothing was eligible. No currency is taken here;
// paying is up to the caller.
const UnlockableContent* GameDatas::UnlockRandomUnlockableContent(UnlockableContentType type, int count) {
    const ContentSelection s = SelectRandomUnlockableContent(type, count);
    if (s.content) UnlockContent(type, s.index);
    return s.content;
}

int GameDatas::RandomUnlockPrice(UnlockableContentType type) const {
    const UnlockableContentInfo* info = Info(type);
    if (!info) return 0;
    // The list starts with one owned content, so [0] still gets the first-buy price and [0, 4] the
    // classic one. Contents gained outside the shop count as well, since they are in the same
    // list.
    return GetUnlockableContentSaveArray(type).size() < 2 ? info->firstBuyPrice : info->classicBuyPrice;
}

bool GameDatas::HasShopPurchaseAvailable(UnlockableContentType type) const {
    const UnlockableContentInfo* info = Info(type);
    if (!info) return false;
    const std::uint64_t balance = softCurrency();
    // The balance is unsigned, and a negative price cast directly would turn into an enormous
    // amount; it counts as free instead.
    const auto price = [](int p) { return static_cast<std::uint64_t>(p < 0 ? 0 : p); };
    // A balance that covers the classic price is enough in either case. With a first price of 100,
    // a classic price of 500 and a balance of 300, this test fails and the ones below decide: yes
    // while only the starting content is owned, no after the first unlock.
    if (balance >= price(info->classicBuyPrice) && RandomUnlockableContentRemainingCount(type) > 0) return true;
    if (balance < price(info->firstBuyPrice)) return false;
    // The first-buy price only counts while there is something left to buy.
    return GetUnlockableContentSaveArray(type).size() < 2 && RandomUnlockableContentRemainingCount(type) > 0;
}

// Stops at the first type with something affordable; without assets the catalogue is empty and the
// answer is false.
bool GameDatas::HasShopPurchaseAvailable() const {
    for (std::size_t t = 0; t < Catalogue().size(); ++t) {
        if (HasShopPurchaseAvailable(static_cast<UnlockableContentType>(t))) return true;
    }
    return false;
}

}  // namespace Quillo
