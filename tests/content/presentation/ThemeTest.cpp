// Themes: colour slots, fog on level load, and the shipped theme files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentData.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/ThemeProfile.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

namespace {

// Checks how a theme hands out its colour presets, how its fog reaches the global render settings,
// and whether the shipped theme files read without errors. The slot test works on the small theme
// built here, while the others boot or build the game harness and use its real assets. The fog
// test edits the live theme and reloads the level, with WaitForLevel stepping frames until the
// load is done. The shipped themes are read again from disk and compared pair by pair through
// Lightness.
ThemeProfile ThreePresets() {
    ThemeProfile t;
    for (float v : {0.1f, 0.5f, 0.9f}) t.colorTheme.colorPresets.push_back({glm::vec4(v), glm::vec4(v / 2), glm::vec4(1)});
    return t;
}

// CIE L* (0 black .. 100 white) of an sRGB colour: lightness is what tells colours apart when hue does not.
float Lightness(const glm::vec4& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The channels are made linear first because these weights apply to light, not to encoded
    // values. A grey of 0.5 gives y of about 0.214 and L* of about 53.
    const float y = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    // Near black a straight line replaces the cube root. At y = 0 it gives 16/116, which makes L*
    // come out as 0.
    const float f = y > 0.008856f ? std::cbrt(y) : 7.787f * y + 16.0f / 116.0f;
    return 116.0f * f - 16.0f;
}

// Steps until the level being loaded has raised onLevelLoaded.
bool WaitForLevel(test::GameHarness& h) {
    // Gives up after 120 frames, two seconds of game time. The manager is fetched again on each
    // pass because it may not exist yet.
    for (int i = 0; i < 120; ++i) {
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->currentLevel() && !gm->inLoading()) return true;
        h.Frames(1);
    }
    return false;
}

}  // namespace

TEST(ThemeProfile, ASlotSelectsItsPresetModuloTheCount) {
    const ThemeProfile theme = ThreePresets();
    const auto& presets = theme.colorTheme.colorPresets;
    // Slots wrap in both directions: 4 gives 4 - 3 = 1, and -1 gives 2, where a plain C++
    // remainder would give -1.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}};
    for (const auto& [slot, preset] : cases) {
        // Compares addresses, so Preset has to return the stored element and not a copy.
        EXPECT_EQ(theme.Preset(slot), &presets[static_cast<std::size_t>(preset)]) << "slot " << slot;
    }
    EXPECT_EQ(ThemeProfile().Preset(0), nullptr) << "no presets, no colour";
}

TEST(ThemeManager, AThemeWithoutFogTurnsFogOffAfterTheNextLevelLoad) {
    test::GameHarness h;
    h.BootAndSettle();
    ASSERT_TRUE(WaitForLevel(h));
    const int index = h.content.assets->themeIndex();
    ASSERT_GE(index, 0);
    // A reference into the loaded assets, so the edits below are what the next level load reads.
    ThemeProfile& theme = h.content.assets->themes[static_cast<std::size_t>(index)];
    ASSERT_TRUE(theme.enableFog) << "the shipped first theme has fog";
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogColor, theme.fogColor);
    const glm::vec4 foggedColour = engine::RenderSettings::fogColor;

    theme.enableFog = false;
    theme.fogColor = {1, 0, 0, 1};
    // Differs from the 50 expected after the load, so that check cannot pass on a leftover value.
    engine::RenderSettings::fogStartDistance = 1;
    EXPECT_TRUE(engine::RenderSettings::fog) << "nothing changes before a level loads";
    GameManager::Instance()->SetTargetLevelAndLoadLevel();
    h.Frames(1);
    ASSERT_TRUE(WaitForLevel(h));
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogColor, foggedColour) << "fog off leaves the colour alone";
    EXPECT_EQ(engine::RenderSettings::fogStartDistance, 50.0f);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 100.0f);
}

TEST(ShippedThemes, LoadCleanlyWithThreePresetsApartInLightness) {
    test::GameHarness h;
    const auto& themes = h.content.assets->themes;
    ASSERT_EQ(themes.size(), 2u);
    for (const ThemeProfile& listed : themes) {
        SCOPED_TRACE(listed.name);
        const std::string file = (std::filesystem::path(Content::DataDir()) / "themes" / (listed.name + ".json")).string();
        ASSERT_TRUE(std::filesystem::exists(file));
        // Capturing starts after the harness is built, so the error count covers just this read of
        // the file.
        engine::LogCapture log;
        engine::io::JsonReader::Json root;
        ASSERT_TRUE(engine::io::JsonReader::ParseFile(file, root));
        engine::io::JsonReader reader(root, file);
        ThemeProfile theme;
        theme.Read(reader);
        EXPECT_EQ(log.ErrorCount(), 0) << (log.lines().empty() ? "" : log.lines().front().text);
        EXPECT_NE(theme.skybox, nullptr);
        ASSERT_EQ(theme.colorTheme.colorPresets.size(), 3u);
        // Players who cannot tell the hues apart still need the three slots to differ clearly.
        for (std::size_t a = 0; a < 3; ++a) {
            for (std::size_t b = a + 1; b < 3; ++b) {
                const float la = Lightness(theme.colorTheme.colorPresets[a].mainColor);
                const float lb = Lightness(theme.colorTheme.colorPresets[b].mainColor);
                // The absolute difference leaves the order of the slots free: a dark, light,
                // medium set passes as well as a sorted one.
                EXPECT_GE(std::fabs(la - lb), 20.0f) << "presets " << a << " and " << b << ": L* " << la << " vs " << lb;
            }
        }
    }
}
