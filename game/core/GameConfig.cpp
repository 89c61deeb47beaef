#include "game/core/GameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/services/RemoteSettings.h"

namespace Quillo {
namespace {

using engine::io::JsonReader;

void ReadSection(JsonReader& r, GameConfig::ApplicationConfig& s) {
    r.Read("version", s.version);
    r.Read("targetFrameRate", s.targetFrameRate);
    r.Read("splashScreenDuration", s.splashScreenDuration);
    r.Read("enableShop", s.enableShop);
    r.Read("enableSettings", s.enableSettings);
    r.Read("enableRemoteSettings", s.enableRemoteSettings);
    r.Read("enableAds", s.enableAds);
    r.Read("enableFakeRV", s.enableFakeRV);
    r.Read("enableWinPanelUnlockItemGauge", s.enableWinPanelUnlockItemGauge);
    r.Read("enableBonusCardPanel", s.enableBonusCardPanel);
    r.Read("enableDailyGift", s.enableDailyGift);
    r.Read("enableOfflineEarning", s.enableOfflineEarning);
    r.Read("enablePostProcessing", s.enablePostProcessing);
    r.Read("showFullLevelName", s.showFullLevelName);
    r.Read("amplitudeAPIKey", s.amplitudeAPIKey);
    r.Read("vibrationOnUpdateTick", s.vibrationOnUpdateTick);
    r.Read("vibrationOnUpdateResetTimer", s.vibrationOnUpdateResetTimer);
    r.Read("cohortGameplayVersion", s.cohortGameplayVersion);
    r.Read("levelArrayUse", s.levelArrayUse);
}

void ReadSection(JsonReader& r, GameConfig::AdsSettings& s) {
    using Banner = GameConfig::AdsSettings::Banner;
    r.Read("lifetimeCollectBeforeInterstitial", s.lifetimeCollectBeforeInterstitial);
    r.Read("delayBetweenInterstitials", s.delayBetweenInterstitials);
    r.Read("delayFirstInterstitial", s.delayFirstInterstitial);
    r.ReadEnum("banner", s.banner, {{"None", Banner::None}, {"Bottom", Banner::Bottom}, {"Top", Banner::Top}});
    r.Read("useSmartBanner", s.useSmartBanner);
    r.Read("interstitialTestAdUnit", s.interstitialTestAdUnit);
    r.Read("rewardedVideoTestAdUnit", s.rewardedVideoTestAdUnit);
}

void ReadSection(JsonReader& r, GameConfig::GameSettings& s) {
    r.Read("roadWidth", s.roadWidth);
    r.Read("useBorderWalls", s.useBorderWalls);
    r.Read("borderWallsWidth", s.borderWallsWidth);
    r.Read("borderWallsHeight", s.borderWallsHeight);
    r.Read("levelStretchMultiplier", s.levelStretchMultiplier);
    r.Read("finisherRoadDist", s.finisherRoadDist);
    r.Read("finisherRoadWidthCurve", s.finisherRoadWidthCurve);
    r.Read("finisherRoadLeftWidthCurve", s.finisherRoadLeftWidthCurve);
    r.Read("finisherRoadRightWidthCurve", s.finisherRoadRightWidthCurve);
    r.Read("useFinisherBorderWalls", s.useFinisherBorderWalls);
    r.Read("playerSpeed", s.playerSpeed);
    r.Read("camSmoothDamp", s.camSmoothDamp);
    r.Read("obstaclesInstantKillPlayer", s.obstaclesInstantKillPlayer);
    r.Read("playerLifepoints", s.playerLifepoints);
    r.Read("sensibility", s.sensibility);
    r.Read("moveHorizontalSmoothDamp", s.moveHorizontalSmoothDamp);
    r.Read("rotateYSmoothDamp", s.rotateYSmoothDamp);
    r.Read("feverSpeedMultiplier", s.feverSpeedMultiplier);
    r.Read("countToFillFever", s.countToFillFever);
    r.Read("feverDuration", s.feverDuration);
    r.Read("retryInvincibleTime", s.retryInvincibleTime);
    r.Read("colorChangeDuration", s.colorChangeDuration);
    r.Read("crushDuration", s.crushDuration);
}

void ReadSection(JsonReader& r, GameConfig::UISettings& s) {
    r.Read("softGainWithFreeRV", s.softGainWithFreeRV);
    r.Read("interstitialBeforeWinPanel", s.interstitialBeforeWinPanel);
    r.Read("fadeTransitionDuration", s.fadeTransitionDuration);
    r.Read("defaultCounterGainTimer", s.defaultCounterGainTimer);
    r.Read("defaultCounterLooseTimer", s.defaultCounterLooseTimer);
    r.Read("noThankBtnApparitionDelay", s.noThankBtnApparitionDelay);
    r.Read("gaugeMultiplierRVLoopDuration", s.gaugeMultiplierRVLoopDuration);
    r.Read("bonusCardAppearOnlyAfterSimpleCollect", s.bonusCardAppearOnlyAfterSimpleCollect);
    r.Read("bonusCardItemDropRate", s.bonusCardItemDropRate);
    r.Read("bonusCardGemBestGemDropRate", s.bonusCardGemBestGemDropRate);
    r.Read("bonusCardGemSmallRewardAvailableArray", s.bonusCardGemSmallRewardAvailableArray);
    r.Read("bonusCardGemBigRewardAvailableArray", s.bonusCardGemBigRewardAvailableArray);
    r.Read("keyRemainsInGamePanelOnGet", s.keyRemainsInGamePanelOnGet);
    r.Read("hideKeyInHudDelay", s.hideKeyInHudDelay);
    r.Read("firstChestItemTypeIndex", s.firstChestItemTypeIndex);
    r.Read("firstChestItemIndex", s.firstChestItemIndex);
    r.Read("chestSmallCoinsGainArray", s.chestSmallCoinsGainArray);
}

void ReadSection(JsonReader& r, GameConfig::ProgressionSettings& s) {
    r.Read("onBoardingGameLevelToSkipCount", s.onBoardingGameLevelToSkipCount);
    r.Read("onBoardingCaptureLevelToSkipCount", s.onBoardingCaptureLevelToSkipCount);
    r.Read("levelCountToUnlockBonus", s.levelCountToUnlockBonus);
    r.Read("levelEarning", s.levelEarning);
    r.Read("dailySoftCurrencyGiftValue", s.dailySoftCurrencyGiftValue);
    r.Read("cohortGameplayVersion", s.cohortGameplayVersion);
    r.Read("levelArrayUse", s.levelArrayUse);
    r.Read("softGainPerCollectible", s.softGainPerCollectible);
}

void ReadSection(JsonReader& r, GameConfig::ThemeSettings& s) {
    r.Read("selectedTheme", s.selectedTheme);
    r.Read("levelCountBeforeNewTheme", s.levelCountBeforeNewTheme);
}

template <typename Section>
void ReadSection(JsonReader& root, std::string_view name, Section& section) {
    if (auto r = root.Child(name)) {
        ReadSection(*r, section);
        r->ReportUnknownKeys();
    }
}

}  // namespace

void GameConfig::Inititialize() {
    isInitialized = false;
    OnRemoteSettingsUpdate();
    if (application.enableRemoteSettings) {
        m_remoteSettingsSubscription =
            engine::RemoteSettings::Get().onUpdated.Subscribe([this] { OnRemoteSettingsUpdate(); });
    }
}

void GameConfig::OnRemoteSettingsUpdate() {
    if (isInitialized) return;
    isInitialized = true;
    application.levelArrayUse = application.cohortGameplayVersion == 1 ? 1 : 0;
    engine::Log::Info("GameConfig - OnRemoteSettingsUpdate()");
    onInitialized.Raise();
    onInitialized.Clear();
}

void GameConfig::OnDisable() { m_remoteSettingsSubscription.Reset(); }

bool GameConfig::LoadFromFile(const std::string& path) {
    JsonReader::Json root;
    if (!JsonReader::ParseFile(path, root)) return false;
    return Apply(root, path);
}

bool GameConfig::LoadFromJson(std::string_view text, std::string_view fileNameForErrors) {
    JsonReader::Json root;
    if (!JsonReader::Parse(text, fileNameForErrors, root)) return false;
    return Apply(root, fileNameForErrors);
}

bool GameConfig::Apply(const nlohmann::ordered_json& root, std::string_view file) {
    JsonReader r(root, std::string(file));
    if (!r.valid()) return false;
    ReadSection(r, "application", application);
    ReadSection(r, "ads", ads);
    ReadSection(r, "game", game);
    ReadSection(r, "ui", ui);
    ReadSection(r, "progression", progression);
    ReadSection(r, "theme", theme);
    r.ReportUnknownKeys();
    return r.errorCount() == 0;
}

}  // namespace Quillo
