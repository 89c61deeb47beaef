#pragma once
// The player's persistent state: the saved record (file "product.sav" in the persistent data folder)
// and the settings record (the preferences store). Every change goes through a property that marks
// the data dirty; SaveDatas writes both records only when dirty.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/UnlockableContent.h"

namespace Quillo {

class GameDatas {
public:
    struct SavedDatas {
        static constexpr const char* FILENAME = "product.sav";
        // The chest room opens at three keys; more are never held.
        static constexpr int kMaxKeyCount = 3;

        struct UnlockableContentData {
            int currentUnlockableContentID = 0;
            std::vector<int> unlockedContentList{0};
        };

        std::uint32_t lastApplicationLaunchTime = 0;
        std::uint32_t consecutiveDaysLaunches = 0;
        std::uint32_t lastApplicationQuitTime = 0;
        std::uint32_t firstApplicationLaunchTime = 0;
        std::uint32_t sessionCount = 0;
        bool subscribed = false;
        std::uint32_t lifeTimeCollect = 0;
        int rateboxShown = 0;
        bool fakeRVRetryUsed = false;
        bool fakeRVclaimMultiplierUsed = false;
        std::string playerName = "PLAYER";
        std::uint64_t softCurrency = 0;
        std::uint64_t hardCurrency = 0;
        int keyCount = 0;
        float levelGiftProgression = 0;
        bool haveGotFirstChestSkin = false;
        std::uint32_t lastDailyGiftDate = 0;
        int levelProgression = 0;
        int postGameLevelDoneCount = 0;
        int totalLevelDoneCount = 0;
        bool haveCompleteTutorial = false;
        std::vector<UnlockableContentData> unlockableContentDataList;

        static std::filesystem::path path();
        static std::filesystem::path backupPath();
        // A loaded (or, when nothing can be read, fresh) and repaired record. A save that cannot be
        // used is moved aside and the backup is tried, as when the save is missing.
        static SavedDatas LoadDatas();
        static bool SaveDatas(const SavedDatas& record);
        // Repairs a record against the catalogue: one unlock entry per content type, no index past a
        // type's contents.
        static void UpdateSaveDatas(SavedDatas& record);
        static void UpdateSaveDatas(SavedDatas& record, std::size_t contentTypeCount);
        // The cloud source of this build answers at once with no record; its save does nothing.
        static void LoadCloudDatas(const std::function<void(const SavedDatas*)>& callback);
        static void SaveCloudDatas(const SavedDatas& record);

        // The compact JSON text, keys in field order.
        std::string ToJson() const;
        // Overwrites the fields named in `json`; absent ones keep their value, unknown keys are ignored.
        // Returns false (with the reason) when the text is not a JSON object, when a field holds a
        // value its type cannot (a string, 7.5 or 1e30 for a count, ...) or when none of the saved
        // fields is there at all. Values of the right type but out of their meaningful range are
        // brought into it, and a malformed unlock entry or index is dropped alone; each such repair
        // is one line in `notes`.
        bool FromJson(const std::string& json, std::string& error, std::vector<std::string>* notes = nullptr);
        // The file bytes: the JSON wrapped as one serialised string object.
        std::string ToFileBytes() const;
    };

    struct PlayerPrefKey {
        static constexpr const char* soundActive = "muM46mbgv4674mblh353";
        static constexpr const char* vibrationActive = "kb457hfj343jbj3535l2";
        static constexpr const char* sfxVolume = "35ljnmh3546754jkbj078jh";
        static constexpr const char* musicVolume = "387649jvukg3563jv2gvhjkh";
        static constexpr const char* enableOENotifications = "mihsd5fg74df2gh1df5g7h";
        static constexpr const char* firstTimeOEPopup = "sfg57d3g496z8edf32g1sdhs";
        static constexpr const char* reducedMotion = "reducedMotion";
        static constexpr const char* colorBlindPalette = "colorBlindPalette";
    };

    struct PlayerPrefDatas {
        bool soundActive = true;
        bool vibrationActive = true;
        float sfxVolume = 1;
        float musicVolume = 1;
        bool enableOENotifications = false;
        bool firstTimeOEPopup = true;
        // Accessibility: no camera shakes or punches; gameplay colours told apart without hue.
        bool reducedMotion = false;
        bool colorBlindPalette = false;

        // Volumes outside 0..1 are brought into it (one line naming the file and field).
        static PlayerPrefDatas LoadDatas();
        bool SaveDatas() const;
    };

    static inline engine::Event<> onLoadComplete;
    static inline engine::Event<const UnlockableContent*> onEquipUnlockableContent;
    // The gameplay colours changed palette: what shows a colour slot paints itself again.
    static inline engine::Event<> onColorPaletteChange;
    // The longest player name, in characters.
    static constexpr int kPlayerNameMaxLength = 12;

    GameDatas() = default;
    GameDatas(const GameDatas&) = delete;
    GameDatas& operator=(const GameDatas&) = delete;

    bool dirty() const { return m_dirty; }
    void SetDirty(bool d) { m_dirty = d; }

#define QUILLO_SAVED_PROPERTY(Type, name, Name)              \
    Type name() const { return m_savedDatas.name; }         \
    void Set##Name(Type value) {                             \
        m_savedDatas.name = value;                           \
        Changed();                                           \
    }
    QUILLO_SAVED_PROPERTY(std::uint32_t, lastApplicationLaunchTime, LastApplicationLaunchTime)
    QUILLO_SAVED_PROPERTY(std::uint32_t, consecutiveDaysLaunches, ConsecutiveDaysLaunches)
    QUILLO_SAVED_PROPERTY(std::uint32_t, firstApplicationLaunchTime, FirstApplicationLaunchTime)
    QUILLO_SAVED_PROPERTY(std::uint32_t, lastApplicationQuitTime, LastApplicationQuitTime)
    QUILLO_SAVED_PROPERTY(std::uint32_t, sessionCount, SessionCount)
    QUILLO_SAVED_PROPERTY(bool, subscribed, Subscribed)
    QUILLO_SAVED_PROPERTY(int, rateboxShown, RateboxShown)
    QUILLO_SAVED_PROPERTY(std::uint32_t, lifeTimeCollect, LifeTimeCollect)
    QUILLO_SAVED_PROPERTY(bool, fakeRVRetryUsed, FakeRVRetryUsed)
    QUILLO_SAVED_PROPERTY(bool, fakeRVclaimMultiplierUsed, FakeRVclaimMultiplierUsed)
    QUILLO_SAVED_PROPERTY(std::uint64_t, softCurrency, SoftCurrency)
    QUILLO_SAVED_PROPERTY(std::uint64_t, hardCurrency, HardCurrency)
    QUILLO_SAVED_PROPERTY(int, keyCount, KeyCount)
    QUILLO_SAVED_PROPERTY(float, levelGiftProgression, LevelGiftProgression)
    QUILLO_SAVED_PROPERTY(bool, haveGotFirstChestSkin, HaveGotFirstChestSkin)
    QUILLO_SAVED_PROPERTY(int, levelProgression, LevelProgression)
    QUILLO_SAVED_PROPERTY(bool, haveCompleteTutorial, HaveCompleteTutorial)
    QUILLO_SAVED_PROPERTY(int, postGameLevelDoneCount, PostGameLevelDoneCount)
    QUILLO_SAVED_PROPERTY(int, totalLevelDoneCount, TotalLevelDoneCount)
#undef QUILLO_SAVED_PROPERTY

    const std::string& playerName() const { return m_savedDatas.playerName; }
    // A name that is not well-formed UTF-8, holds a control character or is longer than the bound
    // is refused (the old name stays); the save file could not keep it as text otherwise.
    bool SetPlayerName(std::string name);
    std::vector<SavedDatas::UnlockableContentData>& unlockableContentDataArray() {
        return m_savedDatas.unlockableContentDataList;
    }
    void SetUnlockableContentDataArray(std::vector<SavedDatas::UnlockableContentData> list);

    // Settings, over the preferences record; three of them drive the audio mixer.
    bool isSoundActive() const { return m_playerPrefDatas.soundActive; }
    void SetIsSoundActive(bool active);
    bool isVibrationActive() const { return m_playerPrefDatas.vibrationActive; }
    void SetIsVibrationActive(bool active);
    float musicVolume() const { return m_playerPrefDatas.musicVolume; }
    void SetMusicVolume(float volume);
    float sfxVolume() const { return m_playerPrefDatas.sfxVolume; }
    void SetSfxVolume(float volume);
    bool enableOENotifications() const { return m_playerPrefDatas.enableOENotifications; }
    void SetEnableOENotifications(bool enable);
    bool firstTimeOEPopup() const { return m_playerPrefDatas.firstTimeOEPopup; }
    void SetFirstTimeOEPopup(bool first);
    bool reducedMotion() const { return m_playerPrefDatas.reducedMotion; }
    void SetReducedMotion(bool reduced);
    bool colorBlindPalette() const { return m_playerPrefDatas.colorBlindPalette; }
    void SetColorBlindPalette(bool active);

    // Daily gift.
    std::uint32_t lastDailyGiftDate() const { return m_savedDatas.lastDailyGiftDate; }
    void UpdateLastDailyGiftDate();
    bool hasDailyGiftAvailable() const;

    void LoadDatas();
    void LoadSettings();
    // Writes both records when dirty. False when a write failed (the data stay dirty).
    bool SaveDatas();

    // Unlockable content, against the catalogue of the running application.
    struct ContentSelection {
        const UnlockableContent* content = nullptr;
        int index = -1;
        UnlockableContentType type = UnlockableContentType::TYPE1;
    };
    const std::vector<UnlockableContent>& GetUnlockableContentArray(UnlockableContentType type) const;
    const UnlockableContent* GetUnlockableContent(UnlockableContentType type, int index) const;
    int GetContentIndex(const UnlockableContent* content) const;
    // The saved unlocked indices of the type (an empty list for a type the save does not know).
    const std::vector<int>& GetUnlockableContentSaveArray(UnlockableContentType type) const;
    const UnlockableContent* GetCurrentUnlockableContent(UnlockableContentType type) const;
    void SetCurrentUnlockableContent(UnlockableContentType type, int index);
    void SetCurrentUnlockableContent(const UnlockableContent* content);
    bool IsContentUnlocked(UnlockableContentType type, int index) const;
    bool IsContentUnlocked(UnlockableContentType type, int index, ClaimType claimType) const;
    bool IsContentUnlocked(const UnlockableContent* content) const;
    bool UnlockContent(UnlockableContentType type, int index);
    bool UnlockContent(const UnlockableContent* content);
    int RandomUnlockableContentRemainingCount(UnlockableContentType type) const;
    bool HasRandomUnlockableContentRemaining() const;
    ContentSelection SelectRandomUnlockableContent() const;
    ContentSelection SelectRandomUnlockableContent(UnlockableContentType type, int randomUnlockableContentRemainingCount) const;
    const UnlockableContent* UnlockRandomUnlockableContent(UnlockableContentType type,
                                                           int randomUnlockableContentRemainingCount);
    bool HasShopPurchaseAvailable() const;
    bool HasShopPurchaseAvailable(UnlockableContentType type) const;
    // What the shop asks for a random item of the type: the first-buy price while the first
    // purchase is still to be made (fewer than two unlocked), the classic price after it; 0 for an
    // unknown type.
    int RandomUnlockPrice(UnlockableContentType type) const;

    const SavedDatas& savedDatas() const { return m_savedDatas; }
    const PlayerPrefDatas& playerPrefDatas() const { return m_playerPrefDatas; }
    // Number of times the save file has been written in this process (for tests and stats).
    static int fileWriteCount();

private:
    // Marks the data dirty and schedules the debounced save.
    void Changed();
    void OnCloudDatasLoaded(const SavedDatas* record);
    SavedDatas::UnlockableContentData* ContentData(UnlockableContentType type);
    const SavedDatas::UnlockableContentData* ContentData(UnlockableContentType type) const;

    SavedDatas m_savedDatas;
    PlayerPrefDatas m_playerPrefDatas;
    bool m_dirty = false;
};

}  // namespace Quillo
