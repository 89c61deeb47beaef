/*
 * Checks how decorations are scattered beside a track, in a small level rebuilt for each test. The
 * fixture registers decoration templates, seeds the random generator and links generator,
 * container and spline; a test then changes settings, runs a scattering and reads the result back
 * from the environment's list. That list is the shared state: it holds what was placed and
 * supplies the obstacles for later candidates, so a run starts from a clear unless a test puts an
 * obstacle there first. Later tests cover unusable settings, colour variation, clearing and the
 * copy to and from a settings asset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameConfig.h"
#include "game/level/EnviroElement.h"
#include "game/level/EnviroGenerator.h"
#include "game/core/EnviroGeneratorSettings.h"
#include "game/level/Environment.h"
#include "game/level/LevelPreview.h"
#include "game/track/BezierSpline.h"

using namespace Quillo;

namespace {

// Decorations by footprint radius; "Tinted" carries a stored colour variation, "Plain" is no
// decoration at all.
void RegisterTestDecorations() {
    // The returned builder captures its numbers by value, because it runs later, when a template
    // is instantiated, and these parameters are gone by then.
    auto decoration = [](float radius, float saturation = 0, float hue = 0) {
        return [=](engine::GameObject& root) {
            root.AddComponent<engine::MeshFilter>();
            auto* renderer = root.AddComponent<engine::MeshRenderer>();
            auto* e = root.AddComponent<EnviroElement>();
            e->m_renderer = renderer;
            e->radius = radius;
            e->saturation = saturation;
            e->hueShift = hue;
        };
    };
    auto& registry = engine::TemplateRegistry::Get();
    registry.Register("EnviroTest_Dot", decoration(0.01f));
    registry.Register("EnviroTest_Narrow", decoration(0.5f));
    registry.Register("EnviroTest_Wide", decoration(10.0f));
    registry.Register("EnviroTest_Tinted", decoration(1.0f, 0.3f, 0.1f));
    // It has a renderer but no EnviroElement, so it has no radius to test for overlap; the test of
    // unusable settings relies on that.
    registry.Register("EnviroTest_Plain", [](engine::GameObject& root) { root.AddComponent<engine::MeshRenderer>(); });
}

// A level object with a generator, its container and a straight 95-unit track along +Z, where the
// right of travel is +X. Scale 1, lateral distance 5, one pass, density 1.
class Scatter : public ::testing::Test {
protected:
    Scatter() {
        RegisterTestDecorations();
        // The fixed seed makes each test draw the same sequence on every run, so checks on random
        // outcomes, such as the count at density 0.5, cannot fail now and then.
        engine::Random::InitState(1234);
        // On the default track decorations still land at exactly 5, so this width adds nothing to
        // the distance until a test sets a width multiplier: 1.5 then gives 1.5 * 4 = 6 units.
        config.game.roadWidth = 4;
        engine::GameObject* level = engine::GameObject::Create("Level");
        level->AddComponent<LevelPreview>()->config = &config;
        gen = level->AddComponent<EnviroGenerator>();
        env = engine::GameObject::Create("Environment", level->transform())->AddComponent<Environment>();
        gen->enviroContainer = env;
        spline = engine::GameObject::Create("Track", level->transform())->AddComponent<BezierSpline>();
        // At a step of 10 this length has slots at 0, 10, ... 90, ten in all with two sides each.
        // The counts of 20 in the tests below come from here.
        spline->Reset(95.0f, 0.0f);
        // Both ends of these two ranges are equal, so a random draw can give only one value and
        // positions and scales can be compared with exact numbers.
        gen->m_globalScale = {1, 1};
        gen->m_lateralDistance = {5, 5};
    }

    // The order and repetition of names are kept. Naming a template twice gives a set of two
    // entries in which either pick yields the same decoration.
    static std::vector<engine::Template> Set(std::initializer_list<const char*> names) {
        std::vector<engine::Template> out;
        for (const char* n : names) out.push_back(engine::TemplateRegistry::Get().Find(n));
        return out;
    }
    // A fresh scattering (the scattering itself adds to what is there; both callers clear first).
    void Scatter95(std::initializer_list<const char*> names = {"EnviroTest_Dot"}) {
        gen->Clear();
        gen->GenerateEnviro(*spline, Set(names));
    }
    // Takes a snapshot of plain pointers. They dangle after the next Clear or Scatter95, so a test
    // has to call this again after each scattering.
    std::vector<EnviroElement*> Placed() const {
        std::vector<EnviroElement*> out;
        for (auto& e : env->enviroElementList) out.push_back(e.get());
        return out;
    }
    // Puts a decoration by hand, as an earlier scattering would have.
    EnviroElement* PlaceByHand(const char* name, glm::vec3 position, float scale) {
        engine::GameObject* go =
            engine::Instantiate(engine::TemplateRegistry::Get().Find(name), position, engine::Quat::identity, env->transform());
        // The scale counts in the overlap test, which multiplies the radius by it: a radius of 0.5
        // at scale 4 keeps 2 units free around the centre.
        go->transform()->SetLocalScale(glm::vec3(scale));
        auto* e = go->GetComponent<EnviroElement>();
        env->enviroElementList.emplace_back(e);
        return e;
    }

    // Declared as a member, the world is built before the constructor's body runs and so exists
    // when the first object is created.
    engine::World world;
    GameConfig config;
    EnviroGenerator* gen = nullptr;
    Environment* env = nullptr;
    BezierSpline* spline = nullptr;
};

// The signed angle lies between -180 and 180 and is wrapped to 0 up to 360, so -90 becomes 270. A
// heading just left of forward comes out near 360, not 0, which is why callers compare through
// DeltaAngle.
float Yaw(const EnviroElement* e) {
    const glm::vec3 f = e->transform()->forward();
    return engine::Mathf::Repeat(engine::Vec3::SignedAngle(engine::Vec3::forward, f, engine::Vec3::up), 360.0f);
}

}  // namespace

// A slot exists only while its distance is strictly less than the length. At length 100 and step
// 10 the slot at 100 is left out, leaving 10; at length 30 and step 7.5 the slots are 0, 7.5, 15
// and 22.5; a track of 5 still gets the one at 0.
TEST_F(Scatter, OneSlotPerStepWhileTheTrackIsLongerOnBothSides) {
    const struct {
        float length, step;
        int slots;
    } cases[] = {{95, 10, 10}, {100, 10, 10}, {5, 10, 1}, {30, 7.5f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", step " << c.step);
        gen->Clear();
        spline->Reset(c.length, 0.0f);
        gen->m_step = c.step;
        Scatter95();
        const auto placed = Placed();
        ASSERT_EQ(placed.size(), static_cast<std::size_t>(2 * c.slots));
        // Positions serve as float keys here, so they are rounded to hundredths, and the expected
        // z below goes through the same rounding; otherwise tiny errors would make separate keys.
        std::map<float, int> right, left;
        for (const EnviroElement* e : placed) {
            const glm::vec3 p = e->transform()->position();
            EXPECT_NEAR(std::abs(p.x), 5.0f, 1e-4f);
            (p.x > 0 ? right : left)[std::round(p.z * 100) / 100] += 1;
        }
        for (int k = 0; k < c.slots; ++k) {
            const float z = std::round(c.step * static_cast<float>(k) * 100) / 100;
            // Looking up a missing key yields 0, so an empty slot shows as a failed comparison.
            // Together with the total checked above, this also rules out decorations at other
            // distances.
            EXPECT_EQ(right[z], 1) << "slot at " << z;
            EXPECT_EQ(left[z], 1) << "slot at " << z;
        }
    }
}

TEST_F(Scatter, DensityIsEachSidesChanceAndOverlapsCanLeaveSidesEmpty) {
    gen->m_density = 0;
    Scatter95();
    EXPECT_TRUE(Placed().empty());

    gen->m_density = 0.5f;
    Scatter95();
    // With 20 sides at an even chance, the exact number depends on the seed; only the two
    // extremes, nothing and everything, are ruled out.
    EXPECT_GT(Placed().size(), 0u);
    EXPECT_LT(Placed().size(), 20u);

    // Footprints of radius 10 need 20 between centres: most sides stay empty, and no two placed
    // ones come closer.
    gen->m_density = 1;
    Scatter95({"EnviroTest_Wide"});
    const auto placed = Placed();
    // Opposite sides are only 10 apart, so a slot holds one at most. One slot on, the distance is
    // 10 on the same side or 14.1 across, still below 20; two slots on, it is 20 or 22.4. That
    // leaves about five, near 0, 20, 40, 60 and 80.
    ASSERT_GE(placed.size(), 4u);
    EXPECT_LE(placed.size(), 6u);
    EXPECT_NEAR(placed[0]->transform()->position().z, 0.0f, 1e-4f);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const glm::vec3 d = placed[i]->transform()->position() - placed[j]->transform()->position();
            EXPECT_GE(glm::length(glm::vec2(d.x, d.z)), 20.0f - 1e-3f);
        }
    }
}

TEST_F(Scatter, PassesAreBandsFurtherOutAndScaledPerPass) {
    gen->m_moreIteration = true;
    gen->m_iterations = 3;
    gen->m_lateralDistance = {2, 6};
    gen->m_iterationDistance = {1, 3};
    gen->m_iterationScale = 2;
    Scatter95();
    // pass 0: 2..6 at scale 1; pass 1: 6 + (1..3) at 2; pass 2: 6 + 3 + (1..3) at 4.
    int bands[3] = {0, 0, 0};
    for (const EnviroElement* e : Placed()) {
        const float side = std::abs(e->transform()->position().x);
        const float scale = e->transform()->localScale().x;
        // The bands 2..6, 7..9 and 10..12 do not overlap, so the distance alone tells which pass
        // placed a decoration.
        const int band = side <= 6.0f ? 0 : side <= 9.0f ? 1 : 2;
        ++bands[band];
        const float lo[] = {2, 7, 10}, hi[] = {6, 9, 12}, scales[] = {1, 2, 4};
        EXPECT_GE(side, lo[band] - 1e-4f);
        EXPECT_LE(side, hi[band] + 1e-4f);
        EXPECT_FLOAT_EQ(scale, scales[band]);
    }
    // Each pass visits all 20 sides. Even at scale 4 a dot reaches only 0.04, far less than the
    // gaps between slots and bands, so no candidate is refused for overlap.
    EXPECT_EQ(bands[0], 20);
    EXPECT_EQ(bands[1], 20);
    EXPECT_EQ(bands[2], 20);

    // Without moreIteration the count is ignored; with it, no pass at all below 1.
    gen->m_moreIteration = false;
    Scatter95();
    EXPECT_EQ(Placed().size(), 20u);
    gen->m_moreIteration = true;
    gen->m_iterations = 0;
    Scatter95();
    EXPECT_TRUE(Placed().empty());
}

TEST_F(Scatter, TheRoadsWidthMultiplierPushesEveryBandOut) {
    // The multiplier moves the band by 1.5 * 4 = 6, from 2..6 to 8..12, on both sides of the road.
    spline->widthCurves[0] = engine::AnimationCurve::Constant(0, 1, 1.5f);
    gen->m_lateralDistance = {2, 6};
    Scatter95();
    ASSERT_EQ(Placed().size(), 20u);
    for (const EnviroElement* e : Placed()) {
        const float side = std::abs(e->transform()->position().x);
        EXPECT_GE(side, 1.5f * 4 + 2 - 1e-4f);
        EXPECT_LE(side, 1.5f * 4 + 6 + 1e-4f);
    }
}

TEST_F(Scatter, ATouchingCandidateIsRedrawnUpToTwentyTimesInAll) {
    PlaceByHand("EnviroTest_Narrow", {0, 0, 0}, 1.0f);
    const glm::vec3 origin(0.0f), forward(0, 0, 1);
    // Wide (10 + 0.5 > 2) never fits 2 units away; Narrow (0.5 + 0.5) does, and is found.
    EnviroElement* placed = gen->InstantiateElementTemplate(Set({"EnviroTest_Wide", "EnviroTest_Narrow"}), origin, forward, 2.0f, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject()->name(), "EnviroTest_Narrow");
    EXPECT_NEAR(placed->transform()->position().x, 2.0f, 1e-4f);

    // When nothing fits the side stays empty after exactly 20 candidates: the draws made are one
    // height, then 20 pairs of template and scale.
    gen->m_globalScale = {1.0f, 1.25f};
    const std::size_t before = env->enviroElementList.size();
    engine::Random::InitState(99);
    // Both entries are the same wide template, so whichever index is drawn, the candidate fails
    // and the full number of attempts is used up.
    EXPECT_EQ(gen->InstantiateElementTemplate(Set({"EnviroTest_Wide", "EnviroTest_Wide"}), origin, forward, 2.0f, 0), nullptr);
    const float next = engine::Random::value();
    EXPECT_EQ(env->enviroElementList.size(), before);
    // Starting again from the same seed and repeating the expected draws must leave the generator
    // in the same state. One draw more or less in the method would make the next value differ, so
    // the exact comparison pins the number of attempts.
    engine::Random::InitState(99);
    engine::Random::Range(gen->m_height.x, gen->m_height.y);
    for (int i = 0; i < 20; ++i) {
        // The pair follows the method's order, first an index into the two-entry set, then a scale
        // from the range set above.
        engine::Random::Range(0, 2);
        engine::Random::Range(1.0f, 1.25f);
    }
    EXPECT_EQ(engine::Random::value(), next);
}

TEST_F(Scatter, OverlapIsHorizontalAndSumsScaledRadii) {
    // Placed: radius 0.5 at scale 4 (reaches 2), standing 5 high; candidate: radius 1.
    PlaceByHand("EnviroTest_Narrow", {0, 5, 0}, 4.0f);
    // The candidate is not put in the environment's list, so it cannot be its own obstacle.
    // Position and scale are passed to the check as arguments, and the object itself stays where
    // it was created.
    engine::GameObject* candidate = engine::Instantiate(engine::TemplateRegistry::Get().Find("EnviroTest_Tinted"));
    const EnviroElement& c = *candidate->GetComponent<EnviroElement>();
    const struct {
        glm::vec3 pos;
        float scale;
        bool fits;
    } cases[] = {
        {{3, 0, 0}, 1.0f, true},        // exactly touching is allowed
        {{2.99f, 0, 0}, 1.0f, false},
        {{0, -40, 3}, 1.0f, true},      // height plays no part
        {{0, 0, 2.5f}, 0.4f, true},     // a small candidate reaches less
        {{1.5f, 0, 1.5f}, 1.0f, false}, // diagonal distance 2.12
        {{40, 0, 0}, 100.0f, false},
    };
    for (const auto& k : cases) {
        // The limit is 0.5 * 4 + 1 * scale. At scale 1 that is 3, so 3 fits and 2.99 does not; at
        // 0.4 it is 2.4, so 2.5 fits; at 100 it is 102, so even 40 is too close.
        EXPECT_EQ(gen->CheckDistanceBetweenElement(c, k.pos, k.scale), k.fits)
            << "at (" << k.pos.x << ", " << k.pos.y << ", " << k.pos.z << ") scale " << k.scale;
    }
    // A placed decoration that no longer exists is no obstacle.
    engine::Object::DestroyImmediate(env->enviroElementList[0]->gameObject());
    // The entry is still in the list but its object is gone, so a candidate on the very same spot
    // now fits.
    EXPECT_TRUE(gen->CheckDistanceBetweenElement(c, {0, 0, 0}, 1.0f));
}

TEST_F(Scatter, RotationModesAndSidesFollowTheDirectionOfTravel) {
    // A track along +X: its right is -Z.
    spline->points = {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {90, 0, 0}};
    // The points were replaced by hand, so the stored lengths have to be computed again before
    // slots are laid out. With 90 units and a step of 30 there are slots at 0, 30 and 60, hence
    // six decorations.
    spline->ComputeLenghts();
    gen->m_step = 30;
    ASSERT_NEAR(spline->TotalLength(), 90.0f, 1e-3f);
    using Mode = EnviroGenerator::RotationMode;
    for (Mode mode : {Mode::None, Mode::AlignWithSpline, Mode::Random}) {
        SCOPED_TRACE(static_cast<int>(mode));
        gen->rotationMode = mode;
        Scatter95();
        ASSERT_EQ(Placed().size(), 6u);
        std::vector<float> yaws;
        for (const EnviroElement* e : Placed()) {
            EXPECT_NEAR(std::abs(e->transform()->position().z), 5.0f, 1e-3f);
            // Whatever the mode, a decoration turns only about the vertical axis and stays
            // upright.
            EXPECT_NEAR(glm::dot(e->transform()->up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
            yaws.push_back(Yaw(e));
        }
        EXPECT_LT(Placed()[0]->transform()->position().z, 0.0f);  // the first of each slot goes right
        if (mode == Mode::None) {
            for (float y : yaws) EXPECT_NEAR(engine::Mathf::DeltaAngle(y, 0.0f), 0.0f, 1e-3f);
        } else if (mode == Mode::AlignWithSpline) {
            // Travel along +X is a quarter turn from +Z, the direction of yaw 0, so aligned
            // decorations face 90 degrees.
            for (float y : yaws) EXPECT_NEAR(engine::Mathf::DeltaAngle(y, 90.0f), 0.0f, 1e-2f);
        } else {
            std::sort(yaws.begin(), yaws.end());
            EXPECT_GT(yaws.back() - yaws.front(), 10.0f);
        }
    }
}

TEST_F(Scatter, HeightIsAbsoluteAndInvertedRangesAreDrawnAsGiven) {
    spline->points = {{0, 7, 0}, {0, 7, 30}, {0, 7, 60}, {0, 7, 95}};  // a road raised to 7
    spline->ComputeLenghts();
    // The road lies at 7 while the expected heights stay between -2 and -1: the spline's own
    // height is not added.
    gen->m_height = {-2, -1};
    gen->m_lateralDistance = {9, 6};
    gen->m_globalScale = {1.5f, 0.5f};
    gen->m_elementSaturation = {0.2f, -0.2f};
    gen->m_elementHueShift = {0.1f, -0.1f};
    Scatter95();
    ASSERT_EQ(Placed().size(), 20u);
    for (const EnviroElement* e : Placed()) {
        const glm::vec3 p = e->transform()->position();
        EXPECT_GE(p.y, -2.0f);
        EXPECT_LE(p.y, -1.0f);
        EXPECT_GE(std::abs(p.x), 6.0f - 1e-4f);
        EXPECT_LE(std::abs(p.x), 9.0f + 1e-4f);
        EXPECT_GE(e->transform()->localScale().x, 0.5f);
        EXPECT_LE(e->transform()->localScale().x, 1.5f);
        EXPECT_LE(std::abs(e->saturation), 0.2f);
        EXPECT_LE(std::abs(e->hueShift), 0.1f);
    }
}

TEST_F(Scatter, UnusableSettingsPlaceNothingWithOneErrorLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last value is positive but would mean about 95 million slots on this track, and it has
    // to be refused just like zero, negative and NaN steps.
    for (float step : {0.0f, -10.0f, nan, 1e-6f}) {
        SCOPED_TRACE(step);
        gen->m_step = step;
        // A new capture for each step keeps the count at one per scattering instead of adding up
        // over the loop.
        engine::LogCapture log;
        Scatter95();
        EXPECT_TRUE(Placed().empty());
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    // The loop leaves its last unusable step in place, which would stop the next scattering before
    // any template is looked at.
    gen->m_step = 10;
    engine::LogCapture log;
    Scatter95({"EnviroTest_Plain", "EnviroTest_Plain"});  // no EnviroElement: never placed, told once
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("EnviroTest_Plain"));
    // An empty set has nothing to pick from and must simply place nothing; whether it logs is not
    // checked.
    gen->GenerateEnviro(*spline, {});
    EXPECT_TRUE(Placed().empty());
}

TEST_F(Scatter, PlacedDecorationsAreStaticAndCarryTheirColourVariation) {
    gen->m_elementSaturation = {-0.5f, 0.5f};
    // This range leaves out zero, so a hue shift that was never drawn would fail the lower bound
    // below.
    gen->m_elementHueShift = {0.25f, 0.3f};
    Scatter95();
    ASSERT_FALSE(Placed().empty());
    for (const EnviroElement* e : Placed()) {
        const auto* renderer = e->GetComponent<engine::MeshRenderer>();
        EXPECT_TRUE(renderer->isStatic);
        EXPECT_EQ(renderer->propertyBlock().FindFloat("_PerRenderSaturation"), e->saturation);
        EXPECT_EQ(renderer->propertyBlock().FindFloat("_PerRenderHueShift"), e->hueShift);
        EXPECT_GE(e->hueShift, 0.25f);
        EXPECT_LE(e->hueShift, 0.3f);
    }
    // A stored decoration applies its variation when it is created again.
    engine::GameObject* stored = engine::Instantiate(engine::TemplateRegistry::Get().Find("EnviroTest_Tinted"));
    const auto& block = stored->GetComponent<engine::MeshRenderer>()->propertyBlock();
    EXPECT_EQ(block.FindFloat("_PerRenderSaturation"), 0.3f);
    EXPECT_EQ(block.FindFloat("_PerRenderHueShift"), 0.1f);
}

TEST_F(Scatter, ClearDestroysEveryPlacedDecorationAndEnvironmentDropsDeadEntries) {
    Scatter95();
    // These references are copied before the clear because the list is emptied by it. They turn
    // false once their objects are destroyed, which shows that the decorations are gone and not
    // merely unlisted.
    std::vector<engine::Ref<EnviroElement>> before(env->enviroElementList.begin(), env->enviroElementList.end());
    ASSERT_EQ(before.size(), 20u);
    gen->Clear();
    for (auto& e : before) EXPECT_FALSE(e);
    EXPECT_TRUE(env->enviroElementList.empty());
    EXPECT_EQ(env->transform()->childCount(), 0);

    // A stored environment wakes without the entries whose objects are gone.
    engine::GameObject* holder = engine::GameObject::Create("Stored");
    // While the holder is inactive the new Environment does not wake, which leaves time to fill
    // its list and destroy one entry. Activating it below triggers the clean-up being tested.
    holder->SetActive(false);
    auto* stored = holder->AddComponent<Environment>();
    EnviroElement* kept = PlaceByHand("EnviroTest_Dot", {}, 1.0f);
    EnviroElement* gone = PlaceByHand("EnviroTest_Dot", {}, 1.0f);
    // The entry that will die comes first, so the survivor has to move up to index 0.
    stored->enviroElementList = {gone, kept};
    engine::Object::DestroyImmediate(gone->gameObject());
    holder->SetActive(true);
    ASSERT_EQ(stored->enviroElementList.size(), 1u);
    EXPECT_EQ(stored->enviroElementList[0].get(), kept);
}

TEST_F(Scatter, SettingsAssetAndWorkingCopyTravelBothWays) {
    gen->m_step = 3;
    gen->m_iterationDistance = {2, 4};
    gen->rotationMode = EnviroGenerator::RotationMode::Random;
    gen->WriteSettingsAsset();  // makes the asset
    ASSERT_NE(gen->m_settings, nullptr);
    EXPECT_EQ(gen->m_settings->step, 3);
    EXPECT_EQ(gen->m_settings->iterationDistance, glm::vec2(2, 4));
    EXPECT_EQ(gen->m_settings->rotationMode, EnviroGenerator::RotationMode::Random);

    gen->m_settings->density = 0.25f;
    gen->m_settings->lateralDistance = {7, 8};
    // Changes only the working copy. Reading the settings must bring back 3, which shows that the
    // asset holds its own values and that reading overwrites local edits.
    gen->m_step = 99;
    gen->ReadSettings();
    EXPECT_EQ(gen->m_step, 3);
    EXPECT_EQ(gen->m_density, 0.25f);
    EXPECT_EQ(gen->m_lateralDistance, glm::vec2(7, 8));
}
