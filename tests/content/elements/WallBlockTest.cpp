// The throwable wall block: destructible by its record, thrown aside once, to alternating sides.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "game/elements/WallGPE.h"
#include "tests/content/elements/WallFixture.h"

using Quillo::WallGPE;
using Quillo::test::WallFixture;

// Places destructible wall blocks from records and follows one throw from the call to the object's
// removal. The record's value sets isDestructible, and DestroyWall turns the block into a solid,
// non-kinematic body that physics carries while a tween shrinks it. The side comes from a static
// flag shared by all blocks, so the order of the DestroyWall calls decides who goes left or right.
TEST(WallBlock, APositiveValueMakesItDestructible) {
    WallFixture f;
    const struct {
        int value;
        bool destructible;
    } cases[] = {{0, false}, {1, true}, {-1, false}, {5, true}};
    for (const auto& c : cases) {
        auto e = WallFixture::Record("WallGPE", 20.0f, -1.0f);
        e.value = c.value;
        auto* wall = f.Place<WallGPE>(e);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->isDestructible, c.destructible) << c.value;
        const auto pose = Quillo::AGameplayElement::PlacementPose(*f.runner().bezierSpline(), e.positionZ, -1.0f, 0.0f);
        EXPECT_LT(glm::distance(wall->transform()->position(), pose.position), 1e-4f);
    }
}

TEST(WallBlock, DestroyingThrowsItForwardOnceToAlternatingSidesAndItShrinksAway) {
    WallFixture f;
    // The flag is static and outlives a fixture, so it is set here: false sends the first wall
    // left and flips to true for the second.
    WallGPE::m_ejectDirRight = false;
    WallGPE* first = f.Place<WallGPE>(WallFixture::Record("WallGPE", 20.0f, -1.0f));
    WallGPE* second = f.Place<WallGPE>(WallFixture::Record("WallGPE", 30.0f, 1.0f));
    ASSERT_TRUE(first && second);
    f.h.Frames(1);
    auto& haptics = engine::Haptics::Get();
    // The played count is compared with this starting value, so earlier haptics do not matter.
    const int impacts = haptics.playedCount(engine::HapticTypes::MediumImpact);
    const engine::Transform* runner = f.runner().transform();

    first->DestroyWall();
    first->DestroyWall();  // a second call does nothing
    EXPECT_TRUE(first->m_destroyed);
    EXPECT_TRUE(WallGPE::m_ejectDirRight) << "flipped once";
    EXPECT_EQ(haptics.playedCount(engine::HapticTypes::MediumImpact), impacts + 1);
    EXPECT_FALSE(first->m_triggerCollider->isTrigger()) << "it turns solid";
    EXPECT_FALSE(first->m_rigidbody->isKinematic());
    second->DestroyWall();
    EXPECT_FALSE(WallGPE::m_ejectDirRight);

    f.h.Frames(2);
    // Velocities are read after physics steps and projected on the runner's axes, where a negative
    // right component means left.
    const glm::vec3 v1 = first->m_rigidbody->velocity();
    const glm::vec3 v2 = second->m_rigidbody->velocity();
    EXPECT_GT(glm::dot(v1, runner->forward()), 10.0f);
    EXPECT_GT(glm::dot(v2, runner->forward()), 10.0f);
    EXPECT_LT(glm::dot(v1, runner->right()), 0.0f) << "the first goes left";
    EXPECT_GT(glm::dot(v2, runner->right()), 0.0f) << "the next one right";
    EXPECT_GT(glm::length(first->m_rigidbody->angularVelocity()), 0.0f);

    // Shrinking with InQuad: three quarters of its size half way, gone after 3 s.
    const engine::Ref<engine::GameObject> gone(first->gameObject());
    // InQuad leaves 1 - t * t of the size: at 1.5 of 3 s that is 1 - 0.25 = 0.75, and the
    // tolerance absorbs the frames already run.
    f.h.Seconds(1.5);
    EXPECT_NEAR(first->m_wallParent->transform()->localScale().x, 0.75f, 0.03f);
    f.h.Seconds(1.6);
    // The Ref is tested because the raw pointer must not be used once the object is destroyed.
    EXPECT_FALSE(gone);
}
