/*
 * Checks how a theme file turns into decoration templates and generator settings, what remains
 * after a faulty entry, and whether the shipped decorations fit the models they show. ThemeFiles
 * writes JSON text into a scratch folder and reads it back through the real parser, so references
 * from one file to another are followed as well. The last test loads the shipped content instead
 * and compares each decoration's radius with the vertices of its mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/io/TempDir.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/level/EnviroElement.h"
#include "game/level/EnviroGenerator.h"
#include "game/core/EnviroGeneratorSettings.h"
#include "game/core/ThemeProfile.h"

using namespace Quillo;

namespace {

// Reads a theme file written into a scratch folder next to the files of `extra` (name, text).
struct ThemeFiles {
    // Decoration names are looked up among the registered templates, so these must exist before a
    // theme is read.
    ThemeFiles() { Content::GameContent::RegisterTemplates(); }
    // Writes the settings file first, since reading the theme opens it by name from the same
    // folder. Each call overwrites "T.json", while a settings file stays in the folder for later
    // calls on the same object.
    ThemeProfile Read(const std::string& theme, const std::string& settingsName = "", const std::string& settings = "") {
        if (!settingsName.empty()) std::ofstream(dir.path() / (settingsName + ".json")) << settings;
        const std::string file = (dir.path() / "T.json").string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the parser opens the file.
        std::ofstream(file) << theme;
        engine::io::JsonReader::Json root;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(engine::io::JsonReader::ParseFile(file, root));
        engine::io::JsonReader r(root, file);
        ThemeProfile p;
        p.Read(r);
        return p;
    }
    engine::io::TempDir dir;
};

}  // namespace

TEST(EnviroTheme, DecorationsAndSettingsComeFromTheThemeFile) {
    ThemeFiles f;
    {
        engine::LogCapture log;
        const ThemeProfile p = f.Read(R"({"enviroElementArray": ["City_House", "City_Tower"],
            "enviroGeneratorSettings": "TEnviro"})",
                                      "TEnviro", R"({"step": 4, "globalScale": [1.5, 0.5], "rotationMode": "Random",
            "moreIteration": true, "iterations": 3, "planeSize": 300})");
        EXPECT_EQ(log.ErrorCount(), 0);
        ASSERT_EQ(p.enviroElementArray.size(), 2u);
        EXPECT_EQ(p.enviroElementArray[1].name(), "City_Tower");
        ASSERT_NE(p.enviroGeneratorSettings, nullptr);
        const EnviroGeneratorSettings& s = *p.enviroGeneratorSettings;
        EXPECT_EQ(s.step, 4);
        EXPECT_EQ(s.globalScale, glm::vec2(1.5f, 0.5f));  // inverted, kept as written
        EXPECT_EQ(s.rotationMode, EnviroGenerator::RotationMode::Random);
        EXPECT_TRUE(s.moreIteration);
        EXPECT_EQ(s.iterations, 3);
        EXPECT_EQ(s.planeSize, 300);
        EXPECT_EQ(s.density, 1);  // unwritten fields keep a new asset's values
        EXPECT_EQ(s.planeSubdivisions, 2);
        EXPECT_EQ(s.planeHeight, -1);
    }
    {
        // Settings may also be written as an object inside the theme; no second file is needed
        // then.
        const ThemeProfile p = f.Read(R"({"enviroGeneratorSettings": {"density": 0.5, "height": [-2, -1]}})");
        ASSERT_NE(p.enviroGeneratorSettings, nullptr);
        EXPECT_EQ(p.enviroGeneratorSettings->density, 0.5f);
        EXPECT_EQ(p.enviroGeneratorSettings->height, glm::vec2(-2, -1));
    }
}

// Two kinds of fault are told apart. A reference that can't be resolved leaves the theme without
// settings, while a bad field inside readable settings keeps the object and gives only that field
// its default. In the decoration list, faulty entries are dropped one by one: of "City_House",
// "NoSuchThing" and 3, one template remains.
TEST(EnviroTheme, BadEntriesAreReportedWithTheirKey) {
    ThemeFiles f;
    const struct {
        const char* theme;
        const char* settings;  // written as "TEnviro.json" when set
        const char* key;       // in the error line
        bool hasSettings;
        std::size_t decorations;
    } cases[] = {
        {R"({"enviroElementArray": ["City_House", "NoSuchThing", 3]})", nullptr, "enviroElementArray[1]", false, 1},
        {R"({"enviroElementArray": "City_House"})", nullptr, "enviroElementArray", false, 0},
        {R"({"enviroGeneratorSettings": "Missing"})", nullptr, "enviroGeneratorSettings", false, 0},
        {R"({"enviroGeneratorSettings": "../TEnviro"})", nullptr, "enviroGeneratorSettings", false, 0},
        {R"({"enviroGeneratorSettings": "TEnviro"})", R"({"rotationMode": "Sideways"})", "rotationMode", true, 0},
        {R"({"enviroGeneratorSettings": "TEnviro"})", R"({"lateralDistance": [1, "far"]})", "lateralDistance", true, 0},
        {R"({"enviroGeneratorSettings": "TEnviro"})", R"({"stepp": 3})", "stepp", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        engine::LogCapture log;
        // A case without settings passes an empty name, and no settings file is written for it.
        const ThemeProfile p = f.Read(c.theme, c.settings ? "TEnviro" : "", c.settings ? c.settings : "");
        EXPECT_GE(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains(c.key));
        EXPECT_EQ(p.enviroGeneratorSettings != nullptr, c.hasSettings);
        EXPECT_EQ(p.enviroElementArray.size(), c.decorations);
        if (p.enviroGeneratorSettings) {
            // Holds in every case that has settings: "Sideways" leaves the mode at None, and [1,
            // "far"] is rejected as a whole, so its valid 1 is not kept either.
            EXPECT_EQ(p.enviroGeneratorSettings->rotationMode, EnviroGenerator::RotationMode::None);
            EXPECT_EQ(p.enviroGeneratorSettings->lateralDistance, glm::vec2(0.0f));
        }
    }
}

TEST(EnviroTheme, ShippedDecorationsAreStaticWithFootprintsThatFitTheirModels) {
    // The content outlives the world: objects read it while they are destroyed.
    Content::GameContent content;
    engine::World world;
    engine::LogCapture log;
    content.Load();
    EXPECT_FALSE(log.Contains("theme"));
    ASSERT_EQ(content.assets->themes.size(), 2u);
    for (const ThemeProfile& theme : content.assets->themes) {
        SCOPED_TRACE(theme.name);
        ASSERT_NE(theme.enviroGeneratorSettings, nullptr);
        ASSERT_GE(theme.enviroElementArray.size(), 4u);
        EXPECT_GT(theme.enviroGeneratorSettings->step, 0);
        for (const engine::Template& t : theme.enviroElementArray) {
            SCOPED_TRACE(t.name());
            engine::GameObject* go = engine::Instantiate(t);
            const auto* e = go->GetComponent<EnviroElement>();
            ASSERT_NE(e, nullptr);
            const auto* renderer = go->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            // The element's own reference must point to the renderer on the same object, not
            // merely to some renderer.
            EXPECT_EQ(e->m_renderer.get(), renderer);
            EXPECT_TRUE(renderer->isStatic);
            ASSERT_NE(renderer->sharedMaterial(), nullptr);
            EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_PerRenderSaturation"));
            EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_PerRenderHueShift"));
            const auto& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
            EXPECT_EQ(mesh.Validate(), "");
            // One colour per vertex; a mesh with missing or surplus colours fails.
            EXPECT_EQ(mesh.colors.size(), mesh.vertices.size());
            // The footprint covers most of the model's horizontal reach and never more.
            float reach = 0, bottom = 1e9f;
            // Reach is the largest distance from the model's vertical axis, whatever the height: a
            // vertex at (3, 8, 4) counts as 5.
            for (const auto& v : mesh.vertices) {
                reach = std::max(reach, std::sqrt(v.x * v.x + v.z * v.z));
                bottom = std::min(bottom, v.y);
            }
            // For a reach of 5 the radius must lie between 3.75 and 5. Too small a radius would
            // let models overlap the road unnoticed, as placement is judged by it; too large a one
            // would claim ground the model doesn't cover.
            EXPECT_GE(e->radius, 0.75f * reach);
            EXPECT_LE(e->radius, reach);
            EXPECT_LE(bottom, 0.05f);  // stands on its origin (or dips below the waterline)
        }
    }
}
