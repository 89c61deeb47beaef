/*
 * Checks the scenery and ground that a level lays around its road: in the booted game, on each
 * shipped level built one after another, with parts of a theme removed, and through the authoring
 * preview. The tests don't ask the generator whether its placement is right; they measure it.
 * RoadSamples turns the finished spline into points with half widths, against which decorations
 * are located, and LowestTop reads the heights of built meshes in world space. Random seeds are
 * set before a level is built wherever its layout is measured, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/level/EnviroElement.h"
#include "game/level/EnviroGenerator.h"
#include "game/core/EnviroGeneratorSettings.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelPreview.h"
#include "game/track/BezierSpline.h"
#include "game/track/PlaneGenerator.h"
#include "game/elements/Platform.h"
#include "game/elements/Slope.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

namespace {

// The shipped game booted into its first level, in the theme given.
struct BootedLevel {
    // Seed, theme and edit must all be in place before BootAndSettle, because booting builds the
    // level from them. `edit` is a plain function pointer, so a lambda passed here can't capture
    // anything. `level` may come back null, which the tests assert on before using it.
    explicit BootedLevel(int theme, void (*edit)(GameAssets&) = nullptr) {
        engine::Random::InitState(5);
        h.content.config->theme.selectedTheme = theme;
        if (edit) edit(*h.content.assets);
        h.BootAndSettle();
        h.Frames(4);
        level = RunnerLevel::Current();
    }
    // Flattens the level's object references to raw pointers. A reference may be empty, so callers
    // check each entry, and the pointers hold only while the level exists.
    std::vector<EnviroElement*> Decorations() const {
        std::vector<EnviroElement*> out;
        for (auto& e : level->environment->enviroElementList) out.push_back(e.get());
        return out;
    }
    Quillo::test::GameHarness h;
    // Borrowed from the world that `h` runs; not owned here.
    RunnerLevel* level = nullptr;
};

// The road's centre line every half unit, with its half width there (width multipliers and border
// walls included), to tell where a point lies beside it.
class RoadSamples {
public:
    // The wider of the two side widths is applied to both sides, so the road is never taken for
    // narrower than it is. With a road width of 6, border walls of 0.5, a section width of 1 and
    // side widths of 0 and 2, the half width is 3 + 0.5 + 1 + 2 = 6.5. The 0 in the maximum keeps
    // negative side widths from shrinking it.
    RoadSamples(const BezierSpline& spline, const GameConfig& config) {
        for (float d = 0; d <= spline.TotalLength(); d += 0.5f) {
            const auto s = spline.GetSectionFromDist(d);
            const float half = config.game.roadWidth * 0.5f + config.game.borderWallsWidth + s.width +
                               std::max({0.0f, s.leftWidth, s.rightWidth});
            m_samples.push_back({spline.GetPointInWorldFromdist(d), s.direction, half});
        }
    }
    struct Beside {
        // Negative when the point lies over the road.
        float clearance = 1e30f;  // from the road's edge
        bool right = false;
    };
    // Works on the ground plane only; height is ignored. Clearance is the minimum over all
    // samples, not the value at the nearest one, since a farther but wider stretch can reach
    // closer. A sample 10 away with half width 3 leaves 7, one 11 away with half width 6 leaves 5:
    // the clearance is 5, yet the first sample still decides the side.
    Beside Locate(const glm::vec3& p) const {
        Beside out;
        float nearest = 1e30f;
        for (const Sample& s : m_samples) {
            const glm::vec2 offset(p.x - s.point.x, p.z - s.point.z);
            const float distance = glm::length(offset);
            out.clearance = std::min(out.clearance, distance - s.halfWidth);
            if (distance < nearest) {
                nearest = distance;
                // `offset.y` holds the z difference. For a road running along +z, direction (0, 0,
                // 1), a point at x = +2 gives 2 * 1 - 0 = 2, so it is on the right.
                out.right = offset.x * s.direction.z - offset.y * s.direction.x > 0;
            }
        }
        return out;
    }

private:
    struct Sample {
        glm::vec3 point, direction;
        float halfWidth;
    };
    std::vector<Sample> m_samples;
};

}  // namespace

// Runs once per theme, each time in a freshly booted game, so nothing carries over from one theme
// to the next.
TEST(EnviroLevel, LevelStartScattersTheThemeAndLaysItsGround) {
    for (int themeIndex : {0, 1}) {
        BootedLevel f(themeIndex);
        ASSERT_NE(f.level, nullptr);
        const ThemeProfile& theme = f.h.content.assets->themes[static_cast<std::size_t>(themeIndex)];
        SCOPED_TRACE(theme.name);
        std::set<std::string> names;
        for (const auto& t : theme.enviroElementArray) names.insert(t.name());
        const auto decorations = f.Decorations();
        ASSERT_GT(decorations.size(), 100u);
        for (const EnviroElement* e : decorations) {
            ASSERT_NE(e, nullptr);
            // An instantiated object bears its template's name, which shows that the decoration
            // came from this theme's set and not from another.
            EXPECT_TRUE(names.count(e->gameObject()->name())) << e->gameObject()->name();
            EXPECT_TRUE(e->GetComponent<engine::MeshRenderer>()->isStatic);
        }
        // The renderer merges them into static batches.
        f.h.Frames(1);
        const auto* renderSystem = f.h.world.FindSystem<engine::RenderSystem>();
        ASSERT_NE(renderSystem, nullptr);
        // A lower bound, because other static renderers in the scene may be batched as well.
        EXPECT_GE(renderSystem->stats().batchedRenderers, static_cast<int>(decorations.size()));

        const auto& settings = *theme.enviroGeneratorSettings;
        const PlaneGenerator& plane = *f.level->plane;
        ASSERT_NE(plane.m_meshFilter->sharedMesh, nullptr);
        // A side cut into n parts has n + 1 vertices: 2 subdivisions give 3 * 3 = 9.
        EXPECT_EQ(plane.m_meshFilter->sharedMesh->vertices.size(),
                  static_cast<std::size_t>((settings.planeSubdivisions + 1) * (settings.planeSubdivisions + 1)));
        EXPECT_EQ(plane.meshRenderer()->sharedMaterial(), theme.planeMaterial);
        EXPECT_FLOAT_EQ(plane.transform()->position().y, settings.planeHeight);
    }
}

// Lowest world height of the faces that look up (more than 60 degrees from upright, degenerate
// ones left out) of the mesh on `go`.
float LowestTop(const engine::GameObject& go) {
    // Stays at this huge value when there is no mesh or no upward face, so a caller taking the
    // minimum over many objects is not affected.
    float lowest = 1e30f;
    const auto* filter = go.GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh) return lowest;
    const engine::Transform* t = go.transform();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const auto& tris = mesh->GetTriangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 a = t->TransformPoint(mesh->vertices[tris[i]]);
            const glm::vec3 b = t->TransformPoint(mesh->vertices[tris[i + 1]]);
            const glm::vec3 c = t->TransformPoint(mesh->vertices[tris[i + 2]]);
            // The length of the cross product is twice the triangle's area, and `n.y` divided by
            // it is the cosine of the face's tilt: 1 for a flat top, 0 for a wall, -1 for an
            // underside. The limit 0.5 is the cosine of 60 degrees. The size test stands first so
            // that a degenerate face is skipped before the division.
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float area = glm::length(n);
            if (area < 1e-6f || n.y / area <= 0.5f) continue;
            lowest = std::min({lowest, a.y, b.y, c.y});
        }
    }
    return lowest;
}

TEST(EnviroLevel, EveryShippedLevelHasBothSidesFullItsRoadClearAndTheGroundWellBelowIt) {
    // The content outlives the world: objects read it while they are destroyed.
    Content::GameContent content;
    engine::World world;
    content.Load();
    engine::Random::InitState(3);
    const int count = static_cast<int>(content.assets->levels().size());
    ASSERT_GT(count, 0);
    for (int index = 0; index < count; ++index) {
        const auto built = Content::BuildToolLevel(content, index, true);
        ASSERT_NE(built.generator, nullptr);
        const auto* level = built.root->GetComponent<RunnerLevel>();
        const auto& settings = *content.assets->theme()->enviroGeneratorSettings;
        SCOPED_TRACE(built.root->name());
        const RoadSamples road(*built.generator->GetComponent<BezierSpline>(), *content.config);
        const auto& list = level->environment->enviroElementList;
        ASSERT_EQ(static_cast<int>(list.size()), built.decorations);
        const float length = built.generator->GetComponent<BezierSpline>()->TotalLength();
        // Both bands of both sides are mostly filled: at least a decoration per side every 10 units.
        EXPECT_GT(built.decorations, static_cast<int>(length / 5));
        int right = 0;
        for (const auto& ref : list) {
            const EnviroElement* e = ref.get();
            const glm::vec3 p = e->transform()->position();
            // The radius is in model units, so it is scaled; the x scale stands for both
            // horizontal axes.
            const float reach = e->radius * e->transform()->localScale().x;
            const auto beside = road.Locate(p);
            EXPECT_GE(beside.clearance, reach) << e->gameObject()->name() << " covers the road at (" << p.x << ", "
                                               << p.z << ")";
            right += beside.right ? 1 : 0;
            // Standing on the ground plane, inside it.
            EXPECT_GE(p.y, level->plane->transform()->position().y - 0.25f);
            // The plane is taken as centred on the world origin. With a plane size of 300, a
            // decoration that reaches 4 may stand at most 146 from the centre along x or z.
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)) + reach, static_cast<float>(settings.planeSize) * 0.5f);
        }
        // Each side must hold more than a third of the total, so a generator that fills one side
        // only fails here even if the count above is met.
        EXPECT_GT(right, built.decorations / 3);
        EXPECT_GT(built.decorations - right, built.decorations / 3);

        // Every road surface, platform and slope stands clearly above the ground or water plane,
        // which never lies higher than its theme says.
        const float ground = level->plane->transform()->position().y;
        // An upper limit, not equality: the ground may be lowered to keep its distance from a road
        // that dips.
        EXPECT_LE(ground, settings.planeHeight);
        float lowestTop = 1e30f;
        for (const auto* piece : built.generator->roadPieces()) lowestTop = std::min(lowestTop, LowestTop(*piece));
        for (const auto& p : built.generator->m_platforms) lowestTop = std::min(lowestTop, LowestTop(*p->gameObject()));
        for (const auto& s : built.generator->m_slopes) lowestTop = std::min(lowestTop, LowestTop(*s->gameObject()));
        // (The rounded upper edges of the road reach a little lower than its top.)
        EXPECT_GE(lowestTop - ground, 0.75f * EnviroGenerator::kGroundClearance);
        // The loop steps no frames, so the level is destroyed at once and is gone before the next
        // one is built.
        engine::Object::DestroyImmediate(built.root);
    }
}

TEST(EnviroLevel, AThemeWithoutSettingsOrDecorationsStillBuildsItsLevel) {
    using Edit = void (*)(GameAssets&);
    const Edit edits[] = {
        [](GameAssets& a) { a.themes[0].enviroGeneratorSettings = nullptr; },
        [](GameAssets& a) { a.themes[0].enviroElementArray.clear(); },
        [](GameAssets& a) {
            a.themes[0].enviroGeneratorSettings = nullptr;
            a.themes[0].enviroElementArray.clear();
        },
    };
    for (Edit edit : edits) {
        // Created before the level, so that it catches the lines written while the game boots.
        engine::LogCapture log;
        BootedLevel f(0, edit);
        ASSERT_NE(f.level, nullptr);
        EXPECT_GT(f.level->levelGenerationManager->roadPieces().size(), 0u);
        EXPECT_TRUE(f.level->environment->enviroElementList.empty());
        // Exactly one line, also in the case where settings and decorations are both missing.
        EXPECT_EQ(log.Count("gets no scenery"), 1);
        // The ground is laid all the same, from the theme's settings or the plane's own values.
        ASSERT_NE(f.level->plane->m_meshFilter->sharedMesh, nullptr);
    }
}

TEST(EnviroLevel, AuthoringPreviewScattersTheLevelsOwnThemeWithTheWorkingSettings) {
    Quillo::test::GameHarness h;
    h.BootAndSettle();
    // Level_06 is a Water level; the theme in play (by progress) is City.
    engine::GameObject* root = engine::Instantiate(engine::TemplateRegistry::Get().Find("Level_06"));
    auto* level = root->GetComponent<RunnerLevel>();
    auto* preview = root->GetComponent<LevelPreview>();
    auto* gen = root->GetComponent<EnviroGenerator>();
    ASSERT_EQ(level->theme, Theme::Water);
    preview->Preview();
    ASSERT_TRUE(preview->spline);
    EXPECT_GT(preview->spline->TotalLength(), 100.0f);

    gen->m_settings = h.content.assets->themes[1].enviroGeneratorSettings;
    gen->ReadSettings();
    // Must follow ReadSettings, which would otherwise overwrite it with the step of the settings
    // asset.
    gen->m_step = 1000;  // one slot per pass: proof the settings are not read again
    gen->GenerateEnviro();
    const auto& list = level->environment->enviroElementList;
    ASSERT_FALSE(list.empty());
    EXPECT_LE(list.size(), static_cast<std::size_t>(2 * gen->m_iterations));
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    for (const auto& e : list) EXPECT_EQ(e->gameObject()->name().rfind("Water_", 0), 0u) << e->gameObject()->name();
    EXPECT_EQ(level->plane->m_meshFilter->sharedMesh, nullptr);  // no plane in authoring

    // A level without a theme tag takes the generator's own set.
    level->theme = Theme::None;
    gen->m_enviroTemplateArray = {engine::TemplateRegistry::Get().Find("City_House")};
    gen->GenerateEnviro();
    // `list` is a reference and shows the regenerated content. The names checked below also prove
    // that the second run removed the Water decorations of the first.
    ASSERT_FALSE(list.empty());
    for (const auto& e : list) EXPECT_EQ(e->gameObject()->name(), "City_House");

    preview->Clear();
    EXPECT_TRUE(level->levelGenerationManager->roadPieces().empty());
}

// The level is assembled by hand without a LevelInfo or a generated road. Each call gets its own
// log capture, so that the error counts don't add up.
TEST(EnviroLevel, AuthoringReportsWhatIsMissing) {
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("Level");
    auto* level = go->AddComponent<RunnerLevel>();
    auto* preview = go->AddComponent<LevelPreview>();
    auto* gen = go->AddComponent<EnviroGenerator>();
    {
        engine::LogCapture log;
        gen->GenerateEnviro();
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.lines()[0].text, "You should generate a level before generating its environment");
    }
    {
        engine::LogCapture log;
        preview->Preview();
        EXPECT_EQ(preview->currentLevel.get(), level);  // found on the same object
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.lines()[0].text, "There is no reference of Level Info attached to the Level");
    }
}
