/*
 * Reads the game configuration from JSON and runs its one-time initialisation step. Both load
 * functions parse into a JSON root and pass it to Apply, which sends each named section to the
 * ReadSection overload for its struct. Loading belongs before Inititialize, which acts on the
 * loaded values: it settles the level array, tells the onInitialized subscribers, and listens for
 * remote settings if the application section enables them. OnDisable ends that listening.
 */
#include "game/core/GameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/services/RemoteSettings.h"

namespace Quillo {
namespace {

using engine::io::JsonReader;

// Each overload has to ask for all the keys its section may hold, because the caller reports the
// remaining ones as unknown. A new field therefore needs a line here as well as a member in the
// struct.
void ReadSection(JsonReader& r, GameConfig::ApplicationConfig& s) {
    r.Read("version", s.version);
    r.ReadInRange("targetFrameRate", s.targetFrameRate, 15, 240);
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
    // The value read here lasts only until initialisation, where OnRemoteSettingsUpdate derives it
    // again from cohortGameplayVersion.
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

// Values that drive the run have ranges: past them a run never ends, is won at once or is lost at
// every step. Out of range is reported and the nearest valid value used.
void ReadSection(JsonReader& r, GameConfig::GameSettings& s) {
    r.ReadInRange("roadWidth", s.roadWidth, 1.0f, 20.0f);
    r.Read("useBorderWalls", s.useBorderWalls);
    r.ReadInRange("borderWallsWidth", s.borderWallsWidth, 0.0f, 5.0f);
    r.ReadInRange("borderWallsHeight", s.borderWallsHeight, 0.0f, 10.0f);
    r.ReadInRange("levelStretchMultiplier", s.levelStretchMultiplier, 0.1f, 10.0f);
    r.ReadInRange("finisherRoadDist", s.finisherRoadDist, 0.0f, 200.0f);
    r.Read("finisherRoadWidthCurve", s.finisherRoadWidthCurve);
    r.Read("finisherRoadLeftWidthCurve", s.finisherRoadLeftWidthCurve);
    r.Read("finisherRoadRightWidthCurve", s.finisherRoadRightWidthCurve);
    r.Read("useFinisherBorderWalls", s.useFinisherBorderWalls);
    r.ReadInRange("playerSpeed", s.playerSpeed, 1.0f, 100.0f);
    r.ReadInRange("camSmoothDamp", s.camSmoothDamp, 0.0f, 10.0f);
    r.Read("obstaclesInstantKillPlayer", s.obstaclesInstantKillPlayer);
    r.ReadInRange("playerLifepoints", s.playerLifepoints, 1, 1000);
    r.ReadInRange("sensibility", s.sensibility, 0.01f, 100.0f);
    r.ReadInRange("moveHorizontalSmoothDamp", s.moveHorizontalSmoothDamp, 0.0f, 10.0f);
    r.ReadInRange("rotateYSmoothDamp", s.rotateYSmoothDamp, 0.0f, 10.0f);
    r.ReadInRange("feverSpeedMultiplier", s.feverSpeedMultiplier, 0.1f, 5.0f);
    r.ReadInRange("countToFillFever", s.countToFillFever, 1.0f, 1000.0f);
    r.ReadInRange("feverDuration", s.feverDuration, 0.0f, 120.0f);
    r.ReadInRange("retryInvincibleTime", s.retryInvincibleTime, 0.0f, 60.0f);
    r.ReadInRange("colorChangeDuration", s.colorChangeDuration, 0.0f, 10.0f);
    r.ReadInRange("crushDuration", s.crushDuration, 0.0f, 10.0f);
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
    // Read without a range because -1 is meaningful: GameAssets::themeIndex then follows the
    // player's progress instead of a fixed theme.
    r.Read("selectedTheme", s.selectedTheme);
    // This is the divisor in GameAssets::themeIndex, hence the minimum of 1. At 1 the theme
    // changes with every finished level, at 10 after each ten.
    r.ReadInRange("levelCountBeforeNewTheme", s.levelCountBeforeNewTheme, 1, 1000);
}

// Finds the named child object and picks the overload by the type of section; an absent section
// leaves its struct as it was. The two-argument overloads must stay above this template, since
// ones declared later in this unnamed namespace would not be found by the call inside it.
template <typename Section>
void ReadSection(JsonReader& root, std::string_view name, Section& section) {
    if (auto r = root.Child(name)) {
        ReadSection(*r, section);
        // Has to follow the reads, as a key counts as known only once it has been asked for.
        r->ReportUnknownKeys();
    }
}

}  // namespace

void GameConfig::Inititialize() {
    // Clearing the flag lets the direct call below do its work even when the configuration was
    // initialised before.
    isInitialized = false;
    OnRemoteSettingsUpdate();
    if (application.enableRemoteSettings) {
        m_remoteSettingsSubscription =
            engine::RemoteSettings::Get().onUpdated.Subscribe([this] { OnRemoteSettingsUpdate(); });
    }
}

void GameConfig::OnRemoteSettingsUpdate() {
    // The body runs once for each time the flag is cleared; a further remote update returns here
    // and changes nothing.
    if (isInitialized) return;
    // Set before the event is raised, so a subscriber that causes another update during the call
    // does not enter the body again.
    isInitialized = true;
    // Only cohort 1 selects array 1; versions 0, 2 or anything else select array 0. The fields of
    // the same names in the progression section are not touched.
    application.levelArrayUse = application.cohortGameplayVersion == 1 ? 1 : 0;
    engine::Log::Info("GameConfig - OnRemoteSettingsUpdate()");
    onInitialized.Raise();
    // Subscribers are told once and then dropped. They must subscribe before Inititialize, and
    // again if they want to hear of a later one.
    onInitialized.Clear();
}

void GameConfig::OnDisable() { m_remoteSettingsSubscription.Reset(); }

bool GameConfig::LoadFromFile(const std::string& path) {
    JsonReader::Json root;
    // A file that does not parse returns before Apply, so the current settings stay as they were.
    if (!JsonReader::ParseFile(path, root)) return false;
    return Apply(root, path);
}

bool GameConfig::LoadFromJson(std::string_view text, std::string_view fileNameForErrors) {
    JsonReader::Json root;
    if (!JsonReader::Parse(text, fileNameForErrors, root)) return false;
    return Apply(root, fileNameForErrors);
}

// Writes straight into the live sections with no rollback: when it returns false because of a bad
// value, the values that could be read are already in place. Only a root that the reader finds
// invalid leaves everything unchanged.
bool GameConfig::Apply(const nlohmann::ordered_json& root, std::string_view file) {
    JsonReader r(root, std::string(file));
    if (!r.valid()) return false;
    ReadSection(r, "application", application);
    ReadSection(r, "ads", ads);
    ReadSection(r, "game", game);
    ReadSection(r, "ui", ui);
    ReadSection(r, "progression", progression);
    ReadSection(r, "theme", theme);
    // Comes after all six sections have been asked for, so that only section names not listed
    // above are reported.
    r.ReportUnknownKeys();
    return r.errorCount() == 0;
}

}  // namespace Quillo
