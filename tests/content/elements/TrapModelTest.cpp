// The trap element's models: which one it shows, and how each kind's model is wired.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/elements/TrapHitRelay.h"
#include "content/elements/TrapModels.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/elements/RotatingPlatform.h"
#include "game/elements/SpringTrap.h"
#include "tests/content/elements/TrapFixture.h"

using Quillo::RotatingPlatform;
using Quillo::Trap;
using Quillo::test::TrapRecord;
using Quillo::test::TrapWorld;
using Kind = Trap::TrapType;

namespace {

// Looks the name up by position, so TrapModels() has to list its models in the order of
// Trap::TrapType. The index is not checked here: kind must already be in range.
std::string ModelName(int kind) {
    return Quillo::Content::TrapModels()[static_cast<std::size_t>(kind)].templateName;
}

}  // namespace

TEST(Trap, ShowsTheModelOfItsKindClampedToTheListAndKeepsItForTheSameKind) {
    TrapWorld w;
    Trap* trap = w.Spawn(3);
    ASSERT_NE(trap, nullptr);
    ASSERT_EQ(trap->traps.size(), static_cast<std::size_t>(Trap::kTrapTypeCount));
    // Each step starts from the kind the step before it left. After 99 is clamped to the last
    // kind, 50 clamps to the same one and keeps the model; -2 then clamps to the first kind, which
    // 0 names directly, so again nothing is rebuilt.
    const struct {
        int value;
        Kind shown;
        bool newModel;
    } steps[] = {{3, Kind::AlternateDoors, false},
                 {99, Kind::MovingSpikeCylinder, true},
                 {50, Kind::MovingSpikeCylinder, false},
                 {-2, Kind::Swatter, true},
                 {0, Kind::Swatter, false},
                 {7, Kind::MovingHorizontalSaw, true}};
    // A Ref reads as null once its object is destroyed. Further down that tells a replaced model
    // from a kept one.
    engine::Ref<engine::GameObject> previous = trap->m_trap;
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->name(), ModelName(3));
    for (const auto& s : steps) {
        trap->Configure(TrapRecord(s.value, 30.0f, 1.0f), *w.spline);
        ASSERT_TRUE(trap->m_trap) << s.value;
        EXPECT_EQ(trap->m_lastTrapType, s.shown) << s.value;
        EXPECT_EQ(trap->m_trap->name(), ModelName(static_cast<int>(s.shown))) << s.value;
        EXPECT_EQ(trap->m_trap.get() != previous.get(), s.newModel) << s.value;
        EXPECT_EQ(trap->m_trap->transform()->parent(), trap->transform());
        // A replaced model stays until the end of the frame.
        EXPECT_EQ(trap->transform()->childCount(), s.newModel ? 2 : 1) << s.value;
        // A replaced model is destroyed at the end of this frame: the child count falls from 2 to
        // 1 and previous turns null. For an unchanged kind both stay as they were.
        w.world.Run(1);
        EXPECT_EQ(trap->transform()->childCount(), 1) << s.value;
        EXPECT_EQ(previous.get() != nullptr, !s.newModel) << s.value;
        previous = trap->m_trap;
    }
    EXPECT_FLOAT_EQ(trap->m_positionZ, 30.0f);
    const auto pose = Quillo::AGameplayElement::PlacementPose(*w.spline, 30.0f, 1.0f, 0.0f);
    EXPECT_LT(glm::distance(trap->transform()->position(), pose.position), 1e-4f);
}

TEST(RotatingPlatform, ShowsItsOnePatternWhateverTheValue) {
    TrapWorld w;
    engine::GameObject* go = engine::Instantiate(engine::TemplateRegistry::Get().Find("RotatingPlatform"));
    ASSERT_NE(go, nullptr);
    auto* platform = go->GetComponent<RotatingPlatform>();
    ASSERT_NE(platform, nullptr);
    engine::Ref<engine::GameObject> first;
    for (int value : {0, 4, -1}) {
        platform->Configure(TrapRecord(value, 10.0f, 0.0f, "RotatingPlatform"), *w.spline);
        w.world.Run(1);
        ASSERT_TRUE(platform->m_pattern) << value;
        // The first instance is remembered so that later values are compared with that very
        // object. Rebuilding the pattern for 4 or -1 would fail here even if the new one looked
        // the same.
        if (!first) first = platform->m_pattern;
        EXPECT_EQ(platform->m_pattern.get(), first.get()) << value;
        EXPECT_EQ(platform->m_patternType, RotatingPlatform::PatternType::Type1);
    }
    EXPECT_EQ(go->transform()->childCount(), 1);
}

// Every model has trigger volumes that report to the trap, and its movers carry them along with
// the dangerous parts. The spring waits for the runner, so on its own it stays still.
TEST(Trap, EveryModelHasTriggerVolumesThatMoveWithItsDangerousParts) {
    const struct {
        Kind kind;
        bool volumesMove;
        bool partsTurn;  // something spins in place (a blade, a drum, a ball)
    } cases[] = {
        {Kind::Swatter, true, false},
        {Kind::Pendulum, true, false},
        {Kind::RotatingHammer, true, false},
        {Kind::AlternateDoors, true, false},
        {Kind::Spring, false, false},
        {Kind::SpikeBall, true, true},
        {Kind::FixedHorizontalSaw, false, true},
        {Kind::MovingHorizontalSaw, true, true},
        {Kind::FixedVerticalSaw, false, true},
        {Kind::MovingVerticalSaw, true, true},
        {Kind::FixedSpikeCylinder, false, true},
        {Kind::MovingSpikeCylinder, true, true},
    };
    for (const auto& c : cases) {
        // Each kind gets a new world, so the movers of one trap are not running while the next is
        // measured.
        TrapWorld w;
        Trap* trap = w.Spawn(static_cast<int>(c.kind));
        ASSERT_NE(trap, nullptr);
        engine::GameObject* model = trap->m_trap.get();
        ASSERT_NE(model, nullptr);
        std::vector<engine::Collider*> volumes;
        for (engine::Collider* col : model->GetComponentsInChildren<engine::Collider>()) {
            EXPECT_TRUE(col->isTrigger()) << ModelName(static_cast<int>(c.kind));
            EXPECT_NE(col->GetComponent<Quillo::Content::TrapHitRelay>(), nullptr)
                << ModelName(static_cast<int>(c.kind));
            volumes.push_back(col);
        }
        ASSERT_FALSE(volumes.empty()) << ModelName(static_cast<int>(c.kind));

        std::vector<glm::vec3> start;
        for (engine::Collider* col : volumes) start.push_back(col->transform()->position());
        std::vector<engine::Transform*> parts;
        std::vector<glm::quat> turns;
        // There is one entry per component, so an object with several appears several times. That
        // does no harm because the largest turn is what counts.
        for (auto* r : model->GetComponentsInChildren<engine::Component>()) {
            parts.push_back(r->transform());
            turns.push_back(r->transform()->rotation());
        }
        // Parts merged into one mesh turn with their bones.
        for (auto* r : model->GetComponentsInChildren<engine::Renderer>()) {
            for (const auto& bone : r->bones) {
                parts.push_back(bone.object->transform());
                turns.push_back(bone.object->transform()->rotation());
            }
        }
        float moved = 0.0f, turned = 0.0f;
        for (int frame = 0; frame < 5 * 60; ++frame) {
            w.world.Run(1);
            // The largest distance so far is kept because movers come back: measured at the end
            // alone, one that had just returned to its start would seem not to have moved.
            for (std::size_t i = 0; i < volumes.size(); ++i) {
                moved = std::max(moved, glm::distance(volumes[i]->transform()->position(), start[i]));
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                turned = std::max(turned, engine::Quat::Angle(parts[i]->rotation(), turns[i]));
            }
        }
        // The comparison works both ways: volumes listed as fixed fail if they go beyond 0.3
        // units. Turning is checked just for the kinds that spin something in place, since a
        // pendulum or a hammer turns its parts as well and is listed as false.
        EXPECT_EQ(moved > 0.3f, c.volumesMove) << ModelName(static_cast<int>(c.kind)) << " moved " << moved;
        if (c.partsTurn) {
            EXPECT_GT(turned, 20.0f) << ModelName(static_cast<int>(c.kind));
        }
    }
}

// With no game manager (an authoring tool's scene) a trap never activates, even configured for play.
TEST(Trap, WithoutAGameManagerItNeverActivates) {
    TrapWorld w;
    Trap* trap = w.Spawn(static_cast<int>(Kind::Spring), 1.0f);
    ASSERT_NE(trap, nullptr);
    int activations = 0;
    auto sub = trap->onTrapActivate.Subscribe([&] { ++activations; });
    auto* pushers = trap->m_trap->GetComponent<Quillo::SpringTrap>();
    ASSERT_NE(pushers, nullptr);
    const glm::vec3 rest = pushers->m_moveablePartsArray.at(0)->transform()->localPosition();
    // With SpringTrap's default timing a part reaches its target 2.5 s after activation, so 6 s
    // leave room for a push to show. The trap and its pushers must both report inactive, and the
    // part must still be exactly at rest.
    w.Seconds(6.0);
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(trap->activated());
    EXPECT_FALSE(pushers->activated());
    EXPECT_EQ(pushers->m_moveablePartsArray.at(0)->transform()->localPosition(), rest);
}
