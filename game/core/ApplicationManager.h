#pragma once
// The application-wide head: boots the platform services, loads the saved data, keeps the UTC
// clock and the launch bookkeeping, owns every currency change, schedules saves and answers
// whether a rewarded video can be watched. Created first in the main scene; survives scene loads.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
struct CultureInfo;
}

namespace Quillo {

class GameConfig;
class GameAssets;
class GameDatas;

class ApplicationManager : public engine::Component {
public:
    using TimeSpan = std::chrono::seconds;
    using DateTime = std::chrono::sys_seconds;

    // Authored fields.
    GameConfig* m_gameConfig = nullptr;
    GameAssets* m_gameAssets = nullptr;
    GameDatas* m_gameDatas = nullptr;
    bool m_isRewardedAvailable = false;

    bool lastRewardedVideoAvailable = false;

    // Static accessors.
    static ApplicationManager* singleton() { return s_singleton.get(); }
    static bool ready() { return singleton() != nullptr; }
    static bool isInitialized() { return ready(); }
    static GameDatas* datas();
    static GameConfig* config();
    static GameAssets* assets();
    static std::string applicationVersion();
    static std::string currentScene();
    static bool networkReachable();
    static bool isAdsEnabled();
    static bool canWatchInterstitial() { return false; }
    static bool canWatchRewardedVideo();
    static std::uint32_t utcTime();
    static bool utcInitialized() { return s_utcInitialized; }
    static std::uint32_t utcLaunchTime() { return s_utcLaunchTime; }
    static bool newDay() { return s_newDay; }
    static TimeSpan timeSinceLastAppQuit() { return s_timeSinceLastAppQuit; }
    static TimeSpan timeSinceFirstLaunch() { return s_timeSinceFirstLaunch; }
    static const engine::CultureInfo* currentCulture() { return s_currentCulture; }
    static float timeBeforeSave() { return m_timeBeforeSave; }
    // The save at quit did not reach the disk (the process exits with an error then).
    static bool lastSaveFailed() { return s_lastSaveFailed; }

    static inline bool canTakeOfflineEarning = true;
    static inline bool oeNeedToBeClaimed = false;

    static inline engine::Event<bool> onRewardedVideoAvailabilityChange;
    static inline engine::Event<> onUTCTimeUpdated;
    static inline engine::Event<std::uint64_t> onSoftChange;
    static inline engine::Event<std::uint64_t> onHardChange;

    // Operations.
    static void AddSoftCurrency(std::uint64_t value);
    static void RemoveSoftCurrency(std::uint64_t value);
    static void AddHardCurrency(std::uint64_t value);
    static void RemoveHardCurrency(std::uint64_t value);
    static void SaveGameDatas();
    static void LoadScene(const std::string& name);
    static void Quit();
    static void MuteSound();
    static void UnMuteSound();
    static DateTime ConvertTimeStampToDateTime(std::uint32_t timestamp);
    // Day of the year, 1 to 366, of a timestamp (UTC).
    static int DayOfYear(std::uint32_t timestamp);

    // Back to the state of a fresh process (tests boot the game many times in one process).
    static void ResetStatics();

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void CheckAppLaunchTimes();
    void CheckAppFocusTimes();
    void SetupOffineEarningValues();
    void CheckCulture();

private:
    void OnGameDatasLoaded();
    engine::Routine LoadRoutine();
    engine::Routine RewardedVideoAvailabilityPoll();

    static inline engine::Ref<ApplicationManager> s_singleton;
    static inline TimeSpan s_timeSinceLastAppQuit{0};
    static inline TimeSpan s_timeSinceFirstLaunch{0};
    static inline bool s_utcInitialized = false;
    static inline std::uint32_t s_utcLaunchTime = 0;
    static inline bool s_newDay = false;
    static inline float m_timeBeforeSave = 0;
    static inline const engine::CultureInfo* s_currentCulture = nullptr;
    static inline bool s_lastSaveFailed = false;
};

}  // namespace Quillo
