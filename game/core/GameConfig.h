#pragma once
// Every tuning value of the game, grouped into six sections. The defaults below are what a fresh
// section holds; the authored asset (content/data/config.json) overrides them key by key.
// Inititialize marks the configuration ready and notifies whoever waited for it; later
// remote-settings updates change nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"

namespace Quillo {

class GameConfig {
public:
    struct ApplicationConfig {
        std::string version = "1.0";
        int targetFrameRate = 60;
        int splashScreenDuration = 0;
        bool enableShop = true;
        bool enableSettings = true;
        bool enableRemoteSettings = false;
        bool enableAds = false;
        bool enableFakeRV = false;
        bool enableWinPanelUnlockItemGauge = true;
        bool enableBonusCardPanel = false;
        bool enableDailyGift = true;
        bool enableOfflineEarning = false;
        bool enablePostProcessing = false;
        bool showFullLevelName = false;
        std::string amplitudeAPIKey;
        float vibrationOnUpdateTick = 0.5f;
        float vibrationOnUpdateResetTimer = 1;
        int cohortGameplayVersion = 0;
        int levelArrayUse = 0;
    };

    struct AdsSettings {
        enum class Banner { None = 0, Bottom = 1, Top = 2 };

        int lifetimeCollectBeforeInterstitial = 1;
        float delayBetweenInterstitials = 0;
        float delayFirstInterstitial = 0;
        Banner banner = Banner::None;
        bool useSmartBanner = false;
        std::string interstitialTestAdUnit;
        std::string rewardedVideoTestAdUnit;

        // Run-time state, not authored.
        bool isFirstInterstitial() const { return m_isFirstInterstitial; }
        void SetIsFirstInterstitial(bool value) { m_isFirstInterstitial = value; }

    private:
        bool m_isFirstInterstitial = false;
    };

    struct GameSettings {
        float roadWidth = 4;
        bool useBorderWalls = false;
        float borderWallsWidth = 0.5f;
        float borderWallsHeight = 0.2f;
        float levelStretchMultiplier = 1;
        float finisherRoadDist = 10;
        engine::AnimationCurve finisherRoadWidthCurve;
        engine::AnimationCurve finisherRoadLeftWidthCurve;
        engine::AnimationCurve finisherRoadRightWidthCurve;
        bool useFinisherBorderWalls = false;
        float playerSpeed = 23;
        float camSmoothDamp = 0.1f;
        bool obstaclesInstantKillPlayer = true;
        int playerLifepoints = 5;
        float sensibility = 1;
        float moveHorizontalSmoothDamp = 0.05f;
        float rotateYSmoothDamp = 0.1f;
        float feverSpeedMultiplier = 1.5f;
        float countToFillFever = 20;
        float feverDuration = 6;
        float retryInvincibleTime = 3;
        float colorChangeDuration = 0.3f;
        float crushDuration = 0.75f;
    };

    struct UISettings {
        std::uint64_t softGainWithFreeRV = 250;
        bool interstitialBeforeWinPanel = true;
        float fadeTransitionDuration = 0.5f;
        float defaultCounterGainTimer = 1.5f;
        float defaultCounterLooseTimer = 1;
        float noThankBtnApparitionDelay = 3.5f;
        float gaugeMultiplierRVLoopDuration = 0.9f;
        bool bonusCardAppearOnlyAfterSimpleCollect = false;
        float bonusCardItemDropRate = 0.2f;
        float bonusCardGemBestGemDropRate = 0.4f;
        std::vector<int> bonusCardGemSmallRewardAvailableArray;
        std::vector<int> bonusCardGemBigRewardAvailableArray;
        bool keyRemainsInGamePanelOnGet = true;
        float hideKeyInHudDelay = 2;
        int firstChestItemTypeIndex = -1;
        int firstChestItemIndex = -1;
        std::vector<int> chestSmallCoinsGainArray;
    };

    struct ProgressionSettings {
        int onBoardingGameLevelToSkipCount = 0;
        int onBoardingCaptureLevelToSkipCount = 0;
        int levelCountToUnlockBonus = 4;
        int levelEarning = 100;
        std::uint64_t dailySoftCurrencyGiftValue = 500;
        int cohortGameplayVersion = 0;
        int levelArrayUse = 0;
        int softGainPerCollectible = 1;

        int onBoardingLevelToSkipCount() const { return onBoardingGameLevelToSkipCount; }
    };

    struct ThemeSettings {
        int selectedTheme = -1;
        int levelCountBeforeNewTheme = 1;
    };

    ApplicationConfig application;
    AdsSettings ads;
    GameSettings game;
    UISettings ui;
    ProgressionSettings progression;
    ThemeSettings theme;
    bool isInitialized = false;
    engine::Event<> onInitialized;

    GameConfig() = default;
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;
    ~GameConfig() = default;

    // Called once by the application manager when it is created.
    void Inititialize();
    // Handler of the remote-settings update; only the first call (from Inititialize) has an effect.
    void OnRemoteSettingsUpdate();
    // The asset is being unloaded: stop listening to the remote-settings service.
    void OnDisable();

    // Override the defaults with the authored asset: an object with one object per section, keys
    // named after the fields. Wrong types and unknown keys are reported as "<file>: <key>: ..." and
    // keep the default; text that is not JSON keeps every default. True when nothing was reported.
    bool LoadFromFile(const std::string& path);
    bool LoadFromJson(std::string_view text, std::string_view fileNameForErrors);

private:
    bool Apply(const nlohmann::ordered_json& root, std::string_view file);

    engine::Subscription m_remoteSettingsSubscription;
};

}  // namespace Quillo
