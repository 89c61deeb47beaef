/*
 * Holds the application-wide state that outlives scenes: access to saved data, configuration and
 * assets, currency balances, delayed saving, and the launch and quit clock. Awake claims the
 * singleton, Start loads the saved data, and the load-complete event starts LoadRoutine, which
 * applies settings and ends with the launch time check. Balance changes only mark the data for
 * saving; Update writes it when the countdown runs out, while pausing, quitting and destruction
 * write directly.
 */
#include "game/core/ApplicationManager.h"

#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Device.h"
#include "engine/services/Haptics.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RemoteSettings.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"

namespace Quillo {

using engine::Log;

// These three give null until ready() holds, so callers test the pointer rather than the state.
GameDatas* ApplicationManager::datas() { return ready() ? singleton()->m_gameDatas : nullptr; }
GameConfig* ApplicationManager::config() { return ready() ? singleton()->m_gameConfig : nullptr; }
GameAssets* ApplicationManager::assets() { return ready() ? singleton()->m_gameAssets : nullptr; }

std::string ApplicationManager::applicationVersion() { return config() ? config()->application.version : std::string(); }

std::string ApplicationManager::currentScene() {
    if (!engine::World::Exists() || !engine::World::Get().activeScene()) return {};
    return engine::World::Get().activeScene()->name();
}

bool ApplicationManager::networkReachable() {
    return engine::Device::Get().internetReachability() != engine::NetworkReachability::NotReachable;
}

bool ApplicationManager::isAdsEnabled() { return config() && config()->application.enableAds; }

bool ApplicationManager::canWatchRewardedVideo() {
    // Needs an ad reported available and a network connection; the poll below turns this answer
    // into an event.
    return ready() && singleton()->m_isRewardedAvailable && networkReachable();
}

std::uint32_t ApplicationManager::utcTime() {
    // Adds whole elapsed seconds to the stamp taken by the launch check instead of reading the
    // device clock: 1000 and 12.9 s give 1012. Before that check the stamp is 0 and only the
    // elapsed seconds remain.
    return s_utcLaunchTime + static_cast<std::uint32_t>(engine::Time::realtimeSinceStartup());
}

// ---- currencies --------------------------------------------------------------------------------

namespace {

// Every balance change: store through the saved-data property, schedule the save, tell the counters.
void ChangeBalance(std::uint64_t (GameDatas::*get)() const, void (GameDatas::*set)(std::uint64_t),
                   engine::Event<std::uint64_t>& changed, std::uint64_t value, bool add) {
    GameDatas* d = ApplicationManager::datas();
    // Before the data is ready the change is dropped: nothing is stored and no event is raised.
    if (!d) return;
    const std::uint64_t balance = (d->*get)();
    // A balance stops at its ends: a huge reward cannot wrap it to nothing, nor a spend below zero.
    (d->*set)(add ? engine::SaturatingAdd(balance, value) : engine::SaturatingSub(balance, value));
    ApplicationManager::SaveGameDatas();
    // Reads the balance back so listeners get what was stored, not what was asked. Spending 50
    // from a balance of 30 reports 0.
    changed.Raise((d->*get)());
}

}  // namespace

void ApplicationManager::AddSoftCurrency(std::uint64_t value) {
    ChangeBalance(&GameDatas::softCurrency, &GameDatas::SetSoftCurrency, onSoftChange, value, true);
}

void ApplicationManager::RemoveSoftCurrency(std::uint64_t value) {
    ChangeBalance(&GameDatas::softCurrency, &GameDatas::SetSoftCurrency, onSoftChange, value, false);
}

void ApplicationManager::AddHardCurrency(std::uint64_t value) {
    ChangeBalance(&GameDatas::hardCurrency, &GameDatas::SetHardCurrency, onHardChange, value, true);
}

void ApplicationManager::RemoveHardCurrency(std::uint64_t value) {
    ChangeBalance(&GameDatas::hardCurrency, &GameDatas::SetHardCurrency, onHardChange, value, false);
}

// Only restarts a one-second countdown; Update does the writing. A burst of changes therefore
// costs one write, made once a second passes without another call.
void ApplicationManager::SaveGameDatas() { m_timeBeforeSave = 1.0f; }

// ---- scenes, quit, sound ---------------------------------------------------------------------

void ApplicationManager::LoadScene(const std::string& name) {
    // The countdown carries on through the load, because this object is kept across scenes.
    SaveGameDatas();
    engine::World::Get().LoadScene(name, true);
}

void ApplicationManager::Quit() { engine::World::Get().RequestQuit(); }

void ApplicationManager::MuteSound() {
    if (GameAssets* a = assets()) a->audioMixer->SetFloat("Master", -80.0f);
}

void ApplicationManager::UnMuteSound() {
    GameAssets* a = assets();
    GameDatas* d = datas();
    if (!a || !d) return;
    // Goes back to the player's own setting rather than forcing sound on: with sound switched off,
    // the mixer stays at -80.
    a->audioMixer->SetFloat("Master", d->isSoundActive() ? 0.0f : -80.0f);
}

ApplicationManager::DateTime ApplicationManager::ConvertTimeStampToDateTime(std::uint32_t timestamp) {
    return DateTime(std::chrono::seconds(timestamp));
}

// Counts from 1, in UTC. Timestamp 0 is 1 January and gives 1; 2678400, 31 days later, is 1
// February and gives 32.
int ApplicationManager::DayOfYear(std::uint32_t timestamp) {
    using namespace std::chrono;
    const sys_days day = floor<days>(ConvertTimeStampToDateTime(timestamp));
    const year_month_day ymd(day);
    return static_cast<int>((day - sys_days(ymd.year() / January / 1)).count()) + 1;
}

// Statics outlive the component, so one left out here would carry its value into the next manager
// in the same process. A pending save is cancelled, not written.
void ApplicationManager::ResetStatics() {
    s_singleton.reset();
    canTakeOfflineEarning = true;
    oeNeedToBeClaimed = false;
    s_timeSinceLastAppQuit = TimeSpan(0);
    s_timeSinceFirstLaunch = TimeSpan(0);
    s_utcInitialized = false;
    s_utcLaunchTime = 0;
    s_newDay = false;
    m_timeBeforeSave = 0;
    s_currentCulture = nullptr;
    s_lastSaveFailed = false;
    RewardLog::Clear();
}

// ---- lifecycle ---------------------------------------------------------------------------------

void ApplicationManager::Awake() {
    // A second manager removes its own object and never takes the singleton. The singleton checks
    // in Start, pause and quit keep such a duplicate from loading or saving in the meantime.
    if (s_singleton) {
        Destroy(gameObject());
        return;
    }
    engine::Analytics::Get().Initialize();
    engine::SocialSdk::Get().Init([] { engine::SocialSdk::Get().ActivateApp(); });
    s_singleton = this;
    gameObject()->DontDestroyOnLoad();
    subscriptions += engine::World::Get().sceneLoaded.Subscribe([](engine::Scene*) {});
    CheckCulture();
    // The authored configuration is only ever read here (there is no authoring editor at run time),
    // so remote values cannot write back into it and no private copy is needed.
    if (m_gameConfig) m_gameConfig->Inititialize();
    StartCoroutine(RewardedVideoAvailabilityPoll());
}

void ApplicationManager::Start() {
    if (s_singleton.get() != this || !m_gameDatas) return;
    // Subscribed before loading, so the event is not missed if it is raised during the LoadDatas
    // call itself.
    subscriptions += GameDatas::onLoadComplete.Subscribe([this] { OnGameDatasLoaded(); });
    m_gameDatas->LoadDatas();
}

void ApplicationManager::OnGameDatasLoaded() { StartCoroutine(LoadRoutine()); }

engine::Routine ApplicationManager::LoadRoutine() {
    engine::Haptics::Get().SetHapticsActive(m_gameDatas->isVibrationActive());
    co_await engine::NextFrame();

    auto& rating = engine::RatingPrompt::Get();
    rating.conditions.minCustomEvents = 0;
    rating.conditions.postponeCooldownHours = 8;
    // 1/30 of an hour, which is two minutes.
    rating.conditions.delayAfterLaunchHours = 1.0f / 30.0f;
    rating.Initialize();

    if (m_gameAssets) {
        for (auto& info : m_gameAssets->unlockableContentInfoArray) {
            // Copies the group's type onto each of its items, so an item handled on its own still
            // tells what type it is.
            for (auto& content : info.unlockableContentArray) content.unlockableContentType = info.unlockableContentType;
        }
    }

    // Stops at the largest count instead of wrapping round to 0.
    m_gameDatas->SetSessionCount(engine::SaturatingAdd(m_gameDatas->sessionCount(), 1u));
    m_gameDatas->LoadSettings();

    const int fps = m_gameConfig ? m_gameConfig->application.targetFrameRate : 60;
    engine::Time::SetTargetFrameRate(fps);
    engine::Time::SetVSyncCount(1);
    // Physics steps at the target rate, 1/60 s for 60. A rate of 0 or less leaves the step as it
    // is and avoids dividing by zero.
    if (fps > 0) engine::Time::SetFixedDeltaTime(1.0f / static_cast<float>(fps));

    CheckAppLaunchTimes();
}

engine::Routine ApplicationManager::RewardedVideoAvailabilityPoll() {
    for (;;) {
        const bool available = canWatchRewardedVideo();
        // Raises the event only when the answer changes, so listeners are not called every second.
        if (available != lastRewardedVideoAvailable) {
            lastRewardedVideoAvailable = available;
            onRewardedVideoAvailabilityChange.Raise(available);
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void ApplicationManager::Update() {
    if (m_timeBeforeSave > 0) {
        // Unscaled time lets the save go through while the game's time scale is 0. Once the
        // countdown reaches 0 or less the outer test fails, so each countdown writes once.
        m_timeBeforeSave -= engine::Time::unscaledDeltaTime();
        if (m_timeBeforeSave <= 0 && m_gameDatas) m_gameDatas->SaveDatas();
    }
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (s_singleton.get() != this) return;
    Log::Info(std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
    if (paused) {
        // While oeNeedToBeClaimed is set, the stored quit time is left alone, so the absence it
        // measures is not cut short.
        if (!oeNeedToBeClaimed) SetupOffineEarningValues();
        // Written now rather than through the countdown, since the system may end a paused app
        // before Update runs again.
        if (m_gameDatas) m_gameDatas->SaveDatas();
    } else if (s_utcInitialized) {
        CheckAppFocusTimes();
    } else {
        CheckAppLaunchTimes();
    }
}

void ApplicationManager::OnApplicationQuit() {
    if (s_singleton.get() != this) return;
    if (!oeNeedToBeClaimed) SetupOffineEarningValues();
    // The last chance to keep this session: the process reports it when it was lost.
    s_lastSaveFailed = m_gameDatas && !m_gameDatas->SaveDatas();
    if (s_lastSaveFailed) Log::Error("ApplicationManager - the progress could not be saved at quit");
}

void ApplicationManager::OnDestroy() {
    if (m_gameDatas) m_gameDatas->SaveDatas();
}

// ---- clock -------------------------------------------------------------------------------------

void ApplicationManager::CheckAppLaunchTimes() {
    GameDatas& d = *m_gameDatas;
    const auto now = static_cast<std::uint32_t>(engine::Device::Get().UtcNowSeconds());
    const std::uint32_t lastLaunch = d.lastApplicationLaunchTime();
    const std::uint32_t lastQuit = d.lastApplicationQuitTime();
    if (d.firstApplicationLaunchTime() == 0) d.SetFirstApplicationLaunchTime(now);
    // Widened to 64 bits before subtracting, so a device clock set back gives a negative span
    // instead of a huge one: 100 minus 160 is -60.
    s_timeSinceFirstLaunch = TimeSpan(static_cast<std::int64_t>(now) - d.firstApplicationLaunchTime());
    s_utcLaunchTime = now;
    if (DayOfYear(lastQuit) != DayOfYear(now)) s_newDay = true;
    const int diff = DayOfYear(now) - DayOfYear(lastLaunch);
    if (diff == 1) {
        d.SetConsecutiveDaysLaunches(engine::SaturatingAdd(d.consecutiveDaysLaunches(), 1u));
    } else if (diff > 1) {
        d.SetConsecutiveDaysLaunches(1);
    }
    // A quit time of 0 means none has been stored, and the span is left as it was.
    if (lastQuit != 0) s_timeSinceLastAppQuit = TimeSpan(static_cast<std::int64_t>(now) - lastQuit);
    // Set before the event, so listeners already find the clock initialized.
    s_utcInitialized = true;
    onUTCTimeUpdated.Raise();
}

void ApplicationManager::CheckAppFocusTimes() {
    GameDatas& d = *m_gameDatas;
    const auto now = static_cast<std::uint32_t>(engine::Device::Get().UtcNowSeconds());
    d.SetLastApplicationLaunchTime(now);
    if (DayOfYear(d.lastApplicationQuitTime()) != DayOfYear(now)) s_newDay = true;
    // Measured from the stored quit time, which pausing refreshes unless oeNeedToBeClaimed holds
    // it back.
    s_timeSinceLastAppQuit = TimeSpan(static_cast<std::int64_t>(now) - d.lastApplicationQuitTime());
    onUTCTimeUpdated.Raise();
}

void ApplicationManager::SetupOffineEarningValues() {
    // Before the launch check utcTime holds only the seconds since startup, which must not be
    // stored as a quit time.
    if (!s_utcInitialized || !m_gameDatas) return;
    canTakeOfflineEarning = true;
    // Read for a local notification schedule, which this build does not post.
    (void)engine::RemoteSettings::Get().GetInt("OfflineEarningNotificationTime", 48);
    m_gameDatas->SetLastApplicationQuitTime(utcTime());
    m_gameDatas->SaveDatas();
}

void ApplicationManager::CheckCulture() {
    const std::string language = engine::Device::Get().systemLanguage();
    const auto& cultures = engine::Device::specificCultures();
    s_currentCulture = nullptr;
    for (const auto& c : cultures) {
        // A match by part of the name: the language "French" fits a culture named "French
        // (France)". The first fit in list order wins.
        if (c.englishName.find(language) != std::string::npos) {
            s_currentCulture = &c;
            return;
        }
    }
    // With no match, the first English culture is used; if there is none either, the culture stays
    // null.
    for (const auto& c : cultures) {
        if (c.englishName.find("English") != std::string::npos) {
            s_currentCulture = &c;
            return;
        }
    }
}

}  // namespace Quillo
