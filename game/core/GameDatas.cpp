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
#include "engine/io/NrbfString.h"
#include "engine/io/Paths.h"
#include "engine/services/Preferences.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"

namespace Quillo {

namespace {

int g_fileWrites = 0;

// Floats are written with their shortest round-trip decimal form ("0.1", not "0.10000000149").
double ShortestDouble(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

template <typename T>
bool ReadUnsigned(const nlohmann::json& v, T& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(u);
        return true;
    }
    const auto i = v.get<std::int64_t>();
    if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(i);
    return true;
}

bool ReadInt(const nlohmann::json& v, int& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadBool(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool ReadContentList(const nlohmann::json& v, std::vector<GameDatas::SavedDatas::UnlockableContentData>& out) {
    if (!v.is_array()) return false;
    std::vector<GameDatas::SavedDatas::UnlockableContentData> list;
    for (const auto& e : v) {
        if (!e.is_object()) return false;
        GameDatas::SavedDatas::UnlockableContentData d;
        if (auto it = e.find("currentUnlockableContentID"); it != e.end() && !ReadInt(*it, d.currentUnlockableContentID))
            return false;
        if (auto it = e.find("unlockedContentList"); it != e.end()) {
            if (!it->is_array()) return false;
            d.unlockedContentList.clear();
            for (const auto& n : *it) {
                int idx = 0;
                if (!ReadInt(n, idx)) return false;
                d.unlockedContentList.push_back(idx);
            }
        }
        list.push_back(std::move(d));
    }
    out = std::move(list);
    return true;
}

float VolumeToDecibels(float volume) { return volume * 80.0f - 80.0f; }

engine::AudioMixer& Mixer() {
    if (GameAssets* a = ApplicationManager::assets(); a && a->audioMixer) return *a->audioMixer;
    return engine::AudioMixer::Main();
}

}  // namespace

// ---- SavedDatas --------------------------------------------------------------------------------

std::filesystem::path GameDatas::SavedDatas::path() { return engine::io::Paths::DataFile(FILENAME); }
std::filesystem::path GameDatas::SavedDatas::backupPath() {
    return engine::io::Paths::DataFile(std::string(FILENAME) + ".bak");
}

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

bool GameDatas::SavedDatas::FromJson(const std::string& text, std::string& error, std::vector<std::string>* fieldErrors) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the JSON is not an object";
        return false;
    }
    std::vector<std::string> bad;
    auto field = [&](const char* key, auto&& reader) {
        auto it = j.find(key);
        if (it != j.end() && !reader(*it)) bad.emplace_back(key);
    };
    field("lastApplicationLaunchTime", [&](auto& v) { return ReadUnsigned(v, lastApplicationLaunchTime); });
    field("consecutiveDaysLaunches", [&](auto& v) { return ReadUnsigned(v, consecutiveDaysLaunches); });
    field("lastApplicationQuitTime", [&](auto& v) { return ReadUnsigned(v, lastApplicationQuitTime); });
    field("firstApplicationLaunchTime", [&](auto& v) { return ReadUnsigned(v, firstApplicationLaunchTime); });
    field("sessionCount", [&](auto& v) { return ReadUnsigned(v, sessionCount); });
    field("subscribed", [&](auto& v) { return ReadBool(v, subscribed); });
    field("lifeTimeCollect", [&](auto& v) { return ReadUnsigned(v, lifeTimeCollect); });
    field("rateboxShown", [&](auto& v) { return ReadInt(v, rateboxShown); });
    field("fakeRVRetryUsed", [&](auto& v) { return ReadBool(v, fakeRVRetryUsed); });
    field("fakeRVclaimMultiplierUsed", [&](auto& v) { return ReadBool(v, fakeRVclaimMultiplierUsed); });
    field("playerName", [&](auto& v) {
        if (!v.is_string()) return false;
        playerName = v.template get<std::string>();
        return true;
    });
    field("softCurrency", [&](auto& v) { return ReadUnsigned(v, softCurrency); });
    field("hardCurrency", [&](auto& v) { return ReadUnsigned(v, hardCurrency); });
    field("keyCount", [&](auto& v) { return ReadInt(v, keyCount); });
    field("levelGiftProgression", [&](auto& v) { return ReadFloat(v, levelGiftProgression); });
    field("haveGotFirstChestSkin", [&](auto& v) { return ReadBool(v, haveGotFirstChestSkin); });
    field("lastDailyGiftDate", [&](auto& v) { return ReadUnsigned(v, lastDailyGiftDate); });
    field("levelProgression", [&](auto& v) { return ReadInt(v, levelProgression); });
    field("postGameLevelDoneCount", [&](auto& v) { return ReadInt(v, postGameLevelDoneCount); });
    field("totalLevelDoneCount", [&](auto& v) { return ReadInt(v, totalLevelDoneCount); });
    field("haveCompleteTutorial", [&](auto& v) { return ReadBool(v, haveCompleteTutorial); });
    field("unlockableContentDataList", [&](auto& v) { return ReadContentList(v, unlockableContentDataList); });
    if (fieldErrors) *fieldErrors = std::move(bad);
    return true;
}

std::string GameDatas::SavedDatas::ToFileBytes() const { return engine::io::NrbfString::Encode(ToJson()); }

namespace {

// Reads one save file into `record`. Returns false with a reason when it cannot be used at all.
bool ReadSaveFile(const std::filesystem::path& file, GameDatas::SavedDatas& record, std::string& reason) {
    std::string readError;
    auto bytes = engine::io::ReadFile(file, &readError);
    if (!bytes) {
        reason = "cannot be read (" + readError + ")";
        return false;
    }
    auto decoded = engine::io::NrbfString::Decode(*bytes);
    if (!decoded) {
        reason = "does not hold a single string (" + decoded.error + ")";
        return false;
    }
    GameDatas::SavedDatas fresh;
    std::vector<std::string> badFields;
    if (!fresh.FromJson(decoded.text, reason, &badFields)) return false;
    for (const auto& f : badFields) {
        engine::Log::Error(fmt::format("GameDatas - {}: field \"{}\" has the wrong type; its default is kept",
                                       file.string(), f));
    }
    record = std::move(fresh);
    return true;
}

}  // namespace

GameDatas::SavedDatas GameDatas::SavedDatas::LoadDatas() {
    SavedDatas record;
    const auto file = path();
    const auto backup = backupPath();
    if (engine::io::FileExists(file)) {
        std::string reason;
        if (ReadSaveFile(file, record, reason)) {
            // Rewrite at once in the current format.
            SaveDatas(record);
        } else {
            // Never delete what may still be rescued by hand: move it aside, then try the backup.
            auto aside = engine::io::MoveAside(file);
            engine::Log::Error(fmt::format("GameDatas - save file {} {}; moved aside to {}", file.string(), reason,
                                           aside ? aside->string() : std::string("(could not move)")));
            record = SavedDatas();
            if (engine::io::FileExists(backup)) {
                std::string backupReason;
                if (ReadSaveFile(backup, record, backupReason)) {
                    engine::Log::Info("GameDatas - progress restored from the backup " + backup.string());
                    SaveDatas(record);
                } else {
                    engine::Log::Error(
                        fmt::format("GameDatas - backup {} {}; starting from defaults", backup.string(), backupReason));
                    record = SavedDatas();
                }
            }
        }
    }
    UpdateSaveDatas(record);
    return record;
}

bool GameDatas::SavedDatas::SaveDatas(const SavedDatas& record) {
    engine::io::Paths::EnsureDir(path().parent_path());
    // The previous file is kept as the backup so that a damaged save can fall back on it.
    const bool ok = engine::io::WriteFileAtomic(path(), record.ToFileBytes(), backupPath());
    if (ok) ++g_fileWrites;
    return ok;
}

void GameDatas::SavedDatas::UpdateSaveDatas(SavedDatas& record) {
    const GameAssets* assets = ApplicationManager::assets();
    UpdateSaveDatas(record, assets ? assets->unlockableContentInfoArray.size() : 0);
}

void GameDatas::SavedDatas::UpdateSaveDatas(SavedDatas& record, std::size_t contentTypeCount) {
    if (record.playerName.empty()) record.playerName = "PLAYER";
    auto& list = record.unlockableContentDataList;
    while (list.size() < contentTypeCount) list.push_back(UnlockableContentData{});
    for (auto& d : list) {
        if (d.unlockedContentList.empty()) d.unlockedContentList = {0};
    }
}

void GameDatas::SavedDatas::LoadCloudDatas(const std::function<void(const SavedDatas*)>& callback) {
    if (callback) callback(nullptr);
}

void GameDatas::SavedDatas::SaveCloudDatas(const SavedDatas&) {}

// ---- PlayerPrefDatas -----------------------------------------------------------------------

GameDatas::PlayerPrefDatas GameDatas::PlayerPrefDatas::LoadDatas() {
    auto& prefs = engine::Preferences::Get();
    PlayerPrefDatas d;
    auto readBool = [&](const char* key, bool& field) {
        if (prefs.HasKey(key)) field = prefs.GetInt(key, field ? 1 : 0) != 0;
    };
    auto readFloat = [&](const char* key, float& field) {
        if (prefs.HasKey(key)) field = prefs.GetFloat(key, field);
    };
    readBool(PlayerPrefKey::soundActive, d.soundActive);
    readBool(PlayerPrefKey::vibrationActive, d.vibrationActive);
    readFloat(PlayerPrefKey::sfxVolume, d.sfxVolume);
    readFloat(PlayerPrefKey::musicVolume, d.musicVolume);
    readBool(PlayerPrefKey::enableOENotifications, d.enableOENotifications);
    readBool(PlayerPrefKey::firstTimeOEPopup, d.firstTimeOEPopup);
    return d;
}

void GameDatas::PlayerPrefDatas::SaveDatas() const {
    auto& prefs = engine::Preferences::Get();
    prefs.SetInt(PlayerPrefKey::soundActive, soundActive ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::vibrationActive, vibrationActive ? 1 : 0);
    prefs.SetFloat(PlayerPrefKey::sfxVolume, sfxVolume);
    prefs.SetFloat(PlayerPrefKey::musicVolume, musicVolume);
    prefs.SetInt(PlayerPrefKey::enableOENotifications, enableOENotifications ? 1 : 0);
    prefs.SetInt(PlayerPrefKey::firstTimeOEPopup, firstTimeOEPopup ? 1 : 0);
    prefs.Save();
}

// ---- GameDatas -----------------------------------------------------------------------------

void GameDatas::SetPlayerName(std::string name) {
    m_savedDatas.playerName = std::move(name);
    m_dirty = true;
}

void GameDatas::SetUnlockableContentDataArray(std::vector<SavedDatas::UnlockableContentData> list) {
    m_savedDatas.unlockableContentDataList = std::move(list);
    m_dirty = true;
}

void GameDatas::SetIsSoundActive(bool active) {
    m_playerPrefDatas.soundActive = active;
    Mixer().SetFloat("Master", active ? 0.0f : -80.0f);
    m_dirty = true;
}

void GameDatas::SetIsVibrationActive(bool active) {
    m_playerPrefDatas.vibrationActive = active;
    m_dirty = true;
}

void GameDatas::SetMusicVolume(float volume) {
    m_playerPrefDatas.musicVolume = volume;
    Mixer().SetFloat("Music", VolumeToDecibels(volume));
    m_dirty = true;
}

void GameDatas::SetSfxVolume(float volume) {
    m_playerPrefDatas.sfxVolume = volume;
    Mixer().SetFloat("Sfx", VolumeToDecibels(volume));
    m_dirty = true;
}

void GameDatas::SetEnableOENotifications(bool enable) {
    m_playerPrefDatas.enableOENotifications = enable;
    m_dirty = true;
}

void GameDatas::SetFirstTimeOEPopup(bool first) {
    m_playerPrefDatas.firstTimeOEPopup = first;
    m_dirty = true;
}

void GameDatas::UpdateLastDailyGiftDate() {
    m_savedDatas.lastDailyGiftDate = ApplicationManager::utcTime();
    m_dirty = true;
}

bool GameDatas::hasDailyGiftAvailable() const {
    const std::int64_t diff =
        static_cast<std::int64_t>(ApplicationManager::utcTime()) - static_cast<std::int64_t>(m_savedDatas.lastDailyGiftDate);
    return diff / 86400 >= 1;
}

void GameDatas::LoadDatas() {
    m_playerPrefDatas = PlayerPrefDatas::LoadDatas();
    SavedDatas::LoadCloudDatas([this](const SavedDatas* record) { OnCloudDatasLoaded(record); });
    onLoadComplete.Raise();
}

void GameDatas::OnCloudDatasLoaded(const SavedDatas* record) {
    if (record) {
        m_savedDatas = *record;
        SavedDatas::SaveDatas(m_savedDatas);
    } else {
        m_savedDatas = SavedDatas::LoadDatas();
    }
}

void GameDatas::LoadSettings() {
    SetIsSoundActive(m_playerPrefDatas.soundActive);
    SetMusicVolume(m_playerPrefDatas.musicVolume);
    SetSfxVolume(m_playerPrefDatas.sfxVolume);
    m_dirty = false;
}

void GameDatas::SaveDatas() {
    if (!m_dirty) return;
    const bool saved = SavedDatas::SaveDatas(m_savedDatas);
    m_playerPrefDatas.SaveDatas();
    // A failed write keeps the data dirty so the next save tries again.
    m_dirty = !saved;
}

int GameDatas::fileWriteCount() { return g_fileWrites; }

// ---- unlockable content --------------------------------------------------------------------

namespace {
const std::vector<UnlockableContentInfo>& Catalogue() {
    static const std::vector<UnlockableContentInfo> kNone;
    const GameAssets* a = ApplicationManager::assets();
    return a ? a->unlockableContentInfoArray : kNone;
}
const UnlockableContentInfo* Info(UnlockableContentType type) {
    const auto& c = Catalogue();
    const auto i = static_cast<std::size_t>(type);
    return i < c.size() ? &c[i] : nullptr;
}
}  // namespace

GameDatas::SavedDatas::UnlockableContentData* GameDatas::ContentData(UnlockableContentType type) {
    auto& list = m_savedDatas.unlockableContentDataList;
    const auto i = static_cast<std::size_t>(type);
    return i < list.size() ? &list[i] : nullptr;
}

const GameDatas::SavedDatas::UnlockableContentData* GameDatas::ContentData(UnlockableContentType type) const {
    return const_cast<GameDatas*>(this)->ContentData(type);
}

const std::vector<UnlockableContent>& GameDatas::GetUnlockableContentArray(UnlockableContentType type) const {
    static const std::vector<UnlockableContent> kNone;
    const UnlockableContentInfo* info = Info(type);
    return info ? info->unlockableContentArray : kNone;
}

const UnlockableContent* GameDatas::GetUnlockableContent(UnlockableContentType type, int index) const {
    const auto& arr = GetUnlockableContentArray(type);
    return index >= 0 && index < static_cast<int>(arr.size()) ? &arr[static_cast<std::size_t>(index)] : nullptr;
}

int GameDatas::GetContentIndex(const UnlockableContent* content) const {
    if (!content) return -1;
    const auto& arr = GetUnlockableContentArray(content->unlockableContentType);
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (&arr[i] == content) return static_cast<int>(i);
    }
    return -1;
}

const std::vector<int>& GameDatas::GetUnlockableContentSaveArray(UnlockableContentType type) const {
    static const std::vector<int> kNone;
    const auto* d = ContentData(type);
    return d ? d->unlockedContentList : kNone;
}

const UnlockableContent* GameDatas::GetCurrentUnlockableContent(UnlockableContentType type) const {
    const auto* d = ContentData(type);
    return d ? GetUnlockableContent(type, d->currentUnlockableContentID) : nullptr;
}

void GameDatas::SetCurrentUnlockableContent(UnlockableContentType type, int index) {
    auto* d = ContentData(type);
    if (!d) return;
    d->currentUnlockableContentID = index;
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

bool GameDatas::IsContentUnlocked(UnlockableContentType type, int index, ClaimType) const {
    return IsContentUnlocked(type, index);
}

bool GameDatas::IsContentUnlocked(const UnlockableContent* content) const {
    return content && IsContentUnlocked(content->unlockableContentType, GetContentIndex(content));
}

bool GameDatas::UnlockContent(UnlockableContentType type, int index) {
    if (IsContentUnlocked(type, index)) return false;
    auto* d = ContentData(type);
    if (!d) return false;
    d->unlockedContentList.push_back(index);
    const GameConfig* config = ApplicationManager::config();
    if (config && static_cast<int>(type) == config->ui.firstChestItemTypeIndex && index == config->ui.firstChestItemIndex) {
        SetHaveGotFirstChestSkin(true);
    }
    return true;
}

bool GameDatas::UnlockContent(const UnlockableContent* content) {
    return content && UnlockContent(content->unlockableContentType, GetContentIndex(content));
}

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

GameDatas::ContentSelection GameDatas::SelectRandomUnlockableContent(UnlockableContentType type, int count) const {
    if (count == 0) count = RandomUnlockableContentRemainingCount(type);
    ContentSelection out;
    out.type = type;
    if (count <= 0) return out;
    const auto& arr = GetUnlockableContentArray(type);
    int r = engine::Random::Range(0, count);
    // Skip what is not on sale or already owned: r ends on the r-th eligible content.
    for (int i = 0; i <= r && i < static_cast<int>(arr.size()); ++i) {
        if (arr[static_cast<std::size_t>(i)].claimType != ClaimType::Shop || IsContentUnlocked(type, i)) ++r;
    }
    if (r < static_cast<int>(arr.size())) {
        out.content = &arr[static_cast<std::size_t>(r)];
        out.index = r;
    }
    return out;
}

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

const UnlockableContent* GameDatas::UnlockRandomUnlockableContent(UnlockableContentType type, int count) {
    const ContentSelection s = SelectRandomUnlockableContent(type, count);
    if (s.content) UnlockContent(type, s.index);
    return s.content;
}

bool GameDatas::HasShopPurchaseAvailable(UnlockableContentType type) const {
    const UnlockableContentInfo* info = Info(type);
    if (!info) return false;
    const std::uint64_t balance = softCurrency();
    const auto price = [](int p) { return static_cast<std::uint64_t>(p < 0 ? 0 : p); };
    if (balance >= price(info->classicBuyPrice) && RandomUnlockableContentRemainingCount(type) > 0) return true;
    if (balance < price(info->firstBuyPrice)) return false;
    return GetUnlockableContentSaveArray(type).size() < 2;
}

bool GameDatas::HasShopPurchaseAvailable() const {
    for (std::size_t t = 0; t < Catalogue().size(); ++t) {
        if (HasShopPurchaseAvailable(static_cast<UnlockableContentType>(t))) return true;
    }
    return false;
}

}  // namespace Quillo
