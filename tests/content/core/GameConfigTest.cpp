/*
 * Tests how GameConfig gets its values and when it announces them. A load starts from the built-in
 * defaults and overwrites what the JSON holds: an entry of the wrong type is reported and keeps
 * its default, while a number out of range is reported and moved to the nearest bound.
 * Initialisation then sets levelArrayUse from the cohort, raises onInitialized a single time and,
 * if enabled, subscribes to the remote settings. Those settings are shared by the whole process,
 * so the tests that touch them compare subscriber counts before and after and clear the overrides
 * when they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/RemoteSettings.h"
#include "content/ContentData.h"
#include "game/core/GameConfig.h"

using engine::LogCapture;
using engine::RemoteSettings;
using Quillo::GameConfig;
using Banner = GameConfig::AdsSettings::Banner;

namespace {

// Built during static initialisation from the data folder, ahead of the test bodies that use it.
const std::string kShippedConfig = Quillo::Content::DataDir() + "/config.json";

// Pins the defaults that later tests fall back on, such as a road width of 4, a frame rate of 60
// and a gain of 250. A change to one of them must be repeated there.
TEST(GameConfigTest, DefaultsOfEverySection) {
    const GameConfig c;
    EXPECT_EQ(c.application.version, "1.0");
    EXPECT_EQ(c.application.targetFrameRate, 60);
    EXPECT_TRUE(c.application.enableShop);
    EXPECT_FALSE(c.application.enableBonusCardPanel);
    EXPECT_FLOAT_EQ(c.application.vibrationOnUpdateTick, 0.5f);
    EXPECT_EQ(c.ads.lifetimeCollectBeforeInterstitial, 1);
    EXPECT_EQ(c.ads.banner, Banner::None);
    EXPECT_FALSE(c.ads.isFirstInterstitial());
    EXPECT_FLOAT_EQ(c.game.roadWidth, 4);
    EXPECT_FLOAT_EQ(c.game.playerSpeed, 23);
    EXPECT_EQ(c.game.playerLifepoints, 5);
    EXPECT_TRUE(c.game.obstaclesInstantKillPlayer);
    EXPECT_TRUE(c.game.finisherRoadWidthCurve.empty());
    EXPECT_EQ(c.ui.softGainWithFreeRV, 250u);
    EXPECT_FLOAT_EQ(c.ui.noThankBtnApparitionDelay, 3.5f);
    EXPECT_EQ(c.ui.firstChestItemTypeIndex, -1);
    EXPECT_TRUE(c.ui.chestSmallCoinsGainArray.empty());
    EXPECT_EQ(c.progression.levelCountToUnlockBonus, 4);
    EXPECT_EQ(c.progression.dailySoftCurrencyGiftValue, 500u);
    // Read through a method, while the JSON key for the same value is
    // onBoardingGameLevelToSkipCount.
    EXPECT_EQ(c.progression.onBoardingLevelToSkipCount(), 0);
    // The value -1 forces no theme, which leaves the choice to the progress of the player.
    EXPECT_EQ(c.theme.selectedTheme, -1);
    EXPECT_EQ(c.theme.levelCountBeforeNewTheme, 1);
    EXPECT_FALSE(c.isInitialized);
}

TEST(GameConfigTest, ShippedAssetLoadsCleanly) {
    GameConfig c;
    LogCapture log;
    EXPECT_TRUE(c.LoadFromFile(kShippedConfig)) << kShippedConfig;
    // On failure the first captured line is printed. The check for an empty list keeps lines()[0]
    // from reading past its end.
    EXPECT_EQ(log.ErrorCount(), 0) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(c.application.enableBonusCardPanel);
    // The shipped game shows its rewarded offers (granted on the press) and the free ones.
    EXPECT_TRUE(c.application.enableAds);
    EXPECT_TRUE(c.application.enableFakeRV);
    EXPECT_FALSE(c.application.enableRemoteSettings);
    EXPECT_TRUE(c.game.useBorderWalls);
    EXPECT_EQ(c.ui.bonusCardGemSmallRewardAvailableArray, (std::vector<int>{50, 75, 100}));
    EXPECT_FALSE(c.ui.chestSmallCoinsGainArray.empty());
    // The finisher road widens and narrows back.
    const auto& width = c.game.finisherRoadWidthCurve;
    EXPECT_GT(width.Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(width.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(width.Evaluate(1), 0);
}

TEST(GameConfigTest, EveryKeyPresentOverridesItsDefault) {
    GameConfig c;
    LogCapture log;
    EXPECT_TRUE(c.LoadFromJson(R"({
        "application": {"version": "2.3", "splashScreenDuration": 2, "vibrationOnUpdateResetTimer": 3},
        "ads": {"banner": "Top", "delayBetweenInterstitials": 30},
        "game": {"roadWidth": 5, "finisherRoadLeftWidthCurve": {"keys": [[0, 1, 0, 0]]}},
        "ui": {"softGainWithFreeRV": 18446744073709551615, "chestSmallCoinsGainArray": [1, 2]},
        "progression": {"onBoardingGameLevelToSkipCount": 3},
        "theme": {"selectedTheme": 1}})",
                               "config.json"));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(c.application.version, "2.3");
    EXPECT_EQ(c.application.splashScreenDuration, 2);
    EXPECT_FLOAT_EQ(c.application.vibrationOnUpdateResetTimer, 3);
    EXPECT_EQ(c.application.targetFrameRate, 60);  // absent: default kept
    EXPECT_EQ(c.ads.banner, Banner::Top);
    EXPECT_FLOAT_EQ(c.ads.delayBetweenInterstitials, 30);
    EXPECT_FLOAT_EQ(c.game.roadWidth, 5);
    // The curve has a single key, at time 0 with value 1. Far beyond it, at time 7, it still gives
    // that value.
    EXPECT_FLOAT_EQ(c.game.finisherRoadLeftWidthCurve.Evaluate(7), 1);
    // This is the largest unsigned 64-bit number, 2^64 - 1. Read through a double it would round
    // up to 2^64 and no longer fit, so it must be parsed as an integer.
    EXPECT_EQ(c.ui.softGainWithFreeRV, 18446744073709551615u);
    EXPECT_EQ(c.ui.chestSmallCoinsGainArray, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.progression.onBoardingLevelToSkipCount(), 3);
    EXPECT_EQ(c.theme.selectedTheme, 1);
}

TEST(GameConfigTest, BadEntriesAreReportedAndKeepTheirDefaults) {
    GameConfig c;
    LogCapture log;
    EXPECT_FALSE(c.LoadFromJson(R"({
        "application": {"targetFrameRate": 59.94, "enableShop": "yes"},
        "game": {"playerSpeed": 30, "playerSped": 31},
        "ui": {"softGainWithFreeRV": -5},
        "progression": {"dailySoftCurrencyGiftValue": 2.5},
        "theme": 3,
        "themes": {}})",
                                "data/config.json"));
    // The value 59.94 is refused as a whole, not cut down to 59.
    EXPECT_EQ(c.application.targetFrameRate, 60);
    EXPECT_TRUE(c.application.enableShop);
    EXPECT_FLOAT_EQ(c.game.playerSpeed, 30);  // good keys beside bad ones still apply
    EXPECT_EQ(c.ui.softGainWithFreeRV, 250u);
    EXPECT_EQ(c.progression.dailySoftCurrencyGiftValue, 500u);
    // The whole theme section was the number 3, so each of its fields stays at its default.
    EXPECT_EQ(c.theme.levelCountBeforeNewTheme, 1);

    // Five bad or unknown keys inside the sections, the section theme that is no object, and the
    // unknown section themes make seven. With one match for each key below, there is no room for a
    // second line about the same fault.
    EXPECT_EQ(log.ErrorCount(), 7);
    for (const char* key : {"application.targetFrameRate", "application.enableShop", "game.playerSped: unknown key",
                            "ui.softGainWithFreeRV: must not be negative", "progression.dailySoftCurrencyGiftValue",
                            "theme: expected an object", "themes: unknown key"}) {
        EXPECT_EQ(log.Count(std::string("data/config.json: ") + key), 1) << key;
    }
}

TEST(GameConfigTest, TextThatIsNotAJsonObjectKeepsEveryDefault) {
    // Empty text, plain words, an object without its last brace, an array, and bytes that are not
    // valid UTF-8. The third holds a readable roadWidth of 9, so a width of 4 afterwards shows
    // that nothing from broken text is applied.
    for (const char* text : {"", "not json", "{\"game\": {\"roadWidth\": 9}", "[1, 2, 3]", "\xff\xfe{"}) {
        SCOPED_TRACE(text);
        GameConfig c;
        LogCapture log;
        EXPECT_FALSE(c.LoadFromJson(text, "config.json"));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("config.json: "));
        EXPECT_FLOAT_EQ(c.game.roadWidth, 4);
        EXPECT_EQ(c.application.version, "1.0");
    }

    GameConfig c;
    LogCapture log;
    // A file that cannot be opened ends like broken text: false and one error line.
    EXPECT_FALSE(c.LoadFromFile("/nonexistent/config.json"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

// Remote settings are process-wide: leave them as found.
class GameConfigInitTest : public ::testing::Test {
protected:
    // Google Test also runs this after a failed assertion, so overrides do not leak into the next
    // test.
    void TearDown() override { RemoteSettings::Get().ClearOverrides(); }
    // Other objects in the process may be subscribed too, so callers compare with an earlier count
    // and not with zero.
    std::size_t remoteSubscribers() const { return RemoteSettings::Get().onUpdated.subscriberCount(); }
};

TEST_F(GameConfigInitTest, RaisesOnceLogsAndForgetsItsSubscribers) {
    GameConfig c;
    int calls = 0;
    auto early = c.onInitialized.Subscribe([&] {
        // The flag is set before the event is raised, so a subscriber can already rely on it.
        EXPECT_TRUE(c.isInitialized);
        ++calls;
    });
    LogCapture log;
    c.Inititialize();
    EXPECT_TRUE(c.isInitialized);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("GameConfig - OnRemoteSettingsUpdate()"), 1);
    // Raising the event also drops its subscribers, which is why the early handle reports that it
    // is no longer connected.
    EXPECT_EQ(c.onInitialized.subscriberCount(), 0u);
    EXPECT_FALSE(early.connected());

    int late = 0;
    auto lateSub = c.onInitialized.Subscribe([&] { ++late; });
    // A second call returns without effect: no log line, and no call for the late subscriber. Code
    // that subscribes after initialisation has to look at isInitialized instead of waiting.
    c.OnRemoteSettingsUpdate();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("GameConfig - OnRemoteSettingsUpdate()"), 1);
}

TEST_F(GameConfigInitTest, CohortDecidesLevelArrayUse) {
    struct Case {
        int cohort;
        int authoredLevelArrayUse;
        int expected;
    };
    // Cohort 1 gives 1 and each other cohort here gives 0. The last two rows start from 1 and
    // still end at 0, so the value in the config is overwritten, not kept.
    for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 0}, Case{0, 1, 0}, Case{-1, 1, 0}}) {
        SCOPED_TRACE(k.cohort);
        GameConfig c;
        c.application.cohortGameplayVersion = k.cohort;
        c.application.levelArrayUse = k.authoredLevelArrayUse;
        c.Inititialize();
        EXPECT_EQ(c.application.levelArrayUse, k.expected);
    }
}

TEST_F(GameConfigInitTest, RemoteUpdateAfterInitialisationChangesNothing) {
    const std::size_t before = remoteSubscribers();
    {
        GameConfig c;
        c.application.enableRemoteSettings = true;
        c.application.cohortGameplayVersion = 1;
        int raised = 0;
        auto sub = c.onInitialized.Subscribe([&] { ++raised; });
        c.Inititialize();
        EXPECT_EQ(remoteSubscribers(), before + 1);

        auto again = c.onInitialized.Subscribe([&] { ++raised; });
        // Cohort 2 would turn levelArrayUse into 0 if it were worked out again. It is set both in
        // the object and in the remote settings, so the 1 checked below means that the update was
        // ignored.
        c.application.cohortGameplayVersion = 2;
        RemoteSettings::Get().SetInt("cohortGameplayVersion", 2);
        RemoteSettings::Get().NotifyUpdated();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(c.application.levelArrayUse, 1);
    }
    EXPECT_EQ(remoteSubscribers(), before);  // destroyed: unsubscribed
}

TEST_F(GameConfigInitTest, SubscribesToRemoteSettingsOnlyWhenEnabledUntilDisabled) {
    const std::size_t before = remoteSubscribers();
    GameConfig off;
    off.Inititialize();
    EXPECT_EQ(remoteSubscribers(), before);

    GameConfig on;
    on.application.enableRemoteSettings = true;
    on.Inititialize();
    EXPECT_EQ(remoteSubscribers(), before + 1);
    // Ends the subscription while the object is still alive; the test above covers the end by
    // destruction.
    on.OnDisable();
    EXPECT_EQ(remoteSubscribers(), before);
}

}  // namespace

// Values that drive a run have ranges: out of range is reported with the file and key and the
// nearest valid value is used (a speed of -23 never ends a run, 1e30 wins at once, a road of
// width 0 loses at every step).
TEST(GameConfigTest, RunValuesOutOfRangeTakeTheNearestValidValue) {
    struct Case {
        const char* json;
        const char* key;
        // Compares exactly, because the result must be the bound itself: -23 gives 1 and 1e30
        // gives 100, where the default speed would be 23.
        std::function<bool(const GameConfig&)> check;
    };
    const Case cases[] = {
        {R"({"game": {"playerSpeed": -23}})", "game.playerSpeed: -23 is out of range [1, 100]; 1 is used",
         [](const GameConfig& c) { return c.game.playerSpeed == 1.0f; }},
        {R"({"game": {"playerSpeed": 1e30}})", "game.playerSpeed: 1e+30 is out of range [1, 100]; 100 is used",
         [](const GameConfig& c) { return c.game.playerSpeed == 100.0f; }},
        {R"({"game": {"roadWidth": 0}})", "game.roadWidth: 0 is out of range [1, 20]; 1 is used",
         [](const GameConfig& c) { return c.game.roadWidth == 1.0f; }},
        {R"({"game": {"roadWidth": -4}})", "game.roadWidth: -4 is out of range", [](const GameConfig& c) { return c.game.roadWidth == 1.0f; }},
        {R"({"game": {"levelStretchMultiplier": 0}})", "game.levelStretchMultiplier: 0 is out of range",
         [](const GameConfig& c) { return c.game.levelStretchMultiplier == 0.1f; }},
        {R"({"application": {"targetFrameRate": 0}})", "application.targetFrameRate: 0 is out of range [15, 240]",
         [](const GameConfig& c) { return c.application.targetFrameRate == 15; }},
    };
    for (const Case& c : cases) {
        GameConfig config;
        LogCapture log;
        // The load counts as failed although the config is usable, so a caller cannot take false
        // to mean that nothing was read.
        EXPECT_FALSE(config.LoadFromJson(c.json, "data/config.json")) << c.json;
        EXPECT_EQ(log.ErrorCount(), 1) << c.json;
        // Matches the start of the message up to where the key text ends, so the shorter keys
        // leave the bounds in the message unchecked.
        EXPECT_EQ(log.Count(std::string("data/config.json: ") + c.key), 1) << c.json;
        EXPECT_TRUE(c.check(config)) << c.json;
    }
}
