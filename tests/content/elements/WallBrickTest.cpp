// The brick wall: its running-bond layout and placement, being reached by the runner (with its
// link group), damage with its jolt, and breaking apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/fx/FloatingText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/elements/BreakableWallLinker.h"
#include "game/elements/BreakableWallTrap.h"
#include "tests/content/elements/WallFixture.h"

using Quillo::BreakableWallTrap;
using Quillo::test::WallFixture;

namespace {

// Builds brick walls from records and takes them through their life: layout, being reached by the
// runner, damage and collapse. Configure lays the bricks as kinematic bodies and sets the power
// shown on the counter. Contact with the runner marks the wall and its link group as used, while
// TakeDamage lowers the power and at zero hands the bricks to physics. The wall object then
// destroys itself, so the tests must stop using its pointer by that time.
BreakableWallTrap* PlaceBrickWall(WallFixture& f, float z, float x, float length, int power) {
    auto e = WallFixture::Record("BreakableWallTrap", z, x);
    e.length = length;
    e.value = power;
    return f.Place<BreakableWallTrap>(e);
}

}  // namespace

// A length of 3.6 with bricks 1 wide gives 4 columns, and the trigger spans those bricks plus the
// 3 gaps between them, 4.15 in all.
TEST(BrickWall, FiveLinesInRunningBondCentredAndPlacedByItsHeight) {
    WallFixture f;
    auto e = WallFixture::Record("BreakableWallTrap", 6.0f, 1.0f);
    e.length = 3.6f;
    e.value = 7;
    e.positionY = 7.0f;  // ignored: the record's height places the wall
    e.height = 0.5f;
    auto* wall = f.Place<BreakableWallTrap>(e);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_horizontalBrickCount, 4);
    EXPECT_FLOAT_EQ(wall->m_brickWidth, 1.0f) << "the brick template's x scale";
    EXPECT_FLOAT_EQ(wall->m_triggerCollider->size().x, 4.0f + 3 * 0.05f);
    EXPECT_EQ(wall->m_counterText->text, "7");
    EXPECT_EQ(wall->power, 7);

    // w = 1, h = 0.5, s = 0.05, n = 4. Odd lines: a half brick, three full ones, a shortened last.
    const std::vector<float> evenX = {0.0f, 1.05f, 2.1f, 3.15f};
    // These are brick centres. The half brick covers -0.5 to 0, and the last covers 3.2 to 3.65,
    // which is also where an even line ends (3.15 + 0.5). That flush right edge is why its width
    // is 0.45.
    const std::vector<float> oddX = {-0.25f, 0.55f, 1.6f, 2.65f, 3.425f};
    const std::vector<float> oddWidth = {0.5f, 1.0f, 1.0f, 1.0f, 0.45f};
    for (int k = 0; k < 5; ++k) {
        const engine::Transform* line = wall->transform()->Find("Line" + std::to_string(k));
        ASSERT_NE(line, nullptr) << k;
        // Lines start at -(4 - 1) * 1 / 2 = -1.5, and each rises by brick height plus gap, 0.5 +
        // 0.05.
        EXPECT_NEAR(glm::distance(line->localPosition(), glm::vec3(-1.5f, 0.55f * static_cast<float>(k), 0.0f)), 0.0f, 1e-5f);
        const bool odd = k % 2 == 1;
        const std::vector<float>& xs = odd ? oddX : evenX;
        ASSERT_EQ(line->childCount(), static_cast<int>(xs.size())) << k;
        for (int i = 0; i < line->childCount(); ++i) {
            const engine::Transform* brick = line->GetChild(i);
            const float width = odd ? oddWidth[static_cast<std::size_t>(i)] : 1.0f;
            EXPECT_NEAR(brick->localPosition().x, xs[static_cast<std::size_t>(i)], 1e-5f) << k << "/" << i;
            EXPECT_NEAR(glm::distance(brick->localScale(), glm::vec3(width, 0.5f, 0.5f)), 0.0f, 1e-5f) << k << "/" << i;
        }
    }
    ASSERT_EQ(wall->m_partRBList.size(), 3u * 4u + 2u * 5u);
    // Until the wall breaks, its bricks neither fall nor collide.
    for (const auto& rb : wall->m_partRBList) {
        EXPECT_FALSE(rb->detectCollisions());
        EXPECT_TRUE(rb->isKinematic());
    }

    const auto pose = Quillo::AGameplayElement::PlacementPose(*f.runner().bezierSpline(), e.positionZ, 1.0f, 0.5f);
    EXPECT_LT(glm::distance(wall->transform()->position(), pose.position), 1e-4f);
    EXPECT_EQ(wall->m_localPos, wall->transform()->localPosition());
    // Before contact the side walls stand at world x of -3.5 and 3.5, even though this wall is
    // placed at x = 1.
    EXPECT_NEAR(wall->m_invisibleWallArray[0]->transform()->position().x, -3.5f, 1e-4f);
    EXPECT_NEAR(wall->m_invisibleWallArray[1]->transform()->position().x, 3.5f, 1e-4f);

    // Configured again, it rebuilds rather than doubles its bricks.
    wall->Configure(e, *f.runner().bezierSpline());
    EXPECT_EQ(wall->m_partRBList.size(), 22u);
    EXPECT_EQ(wall->transform()->Find("Line4")->childCount(), 4);
}

// The other two walls stand 20 units to either side, out of the runner's way, so sameGroup can
// only become used through the link. Depths 6.2 and 6.9 share a group, while 7.1 already belongs
// to the next.
TEST(BrickWall, ReachingOneWallOfALinkGroupSpendsTheGroup) {
    WallFixture f;
    BreakableWallTrap* reached = PlaceBrickWall(f, 6.2f, 0.0f, 4.0f, 3);
    BreakableWallTrap* sameGroup = PlaceBrickWall(f, 6.9f, 20.0f, 2.0f, 3);
    BreakableWallTrap* nextGroup = PlaceBrickWall(f, 7.1f, -20.0f, 2.0f, 3);
    ASSERT_TRUE(reached && sameGroup && nextGroup);
    ASSERT_TRUE(Quillo::BreakableWallLinker::Instance);
    EXPECT_EQ(Quillo::BreakableWallLinker::Instance->GetNeighbors(36).size(), 2u);
    std::vector<BreakableWallTrap*> raised;
    const engine::Subscription sub =
        BreakableWallTrap::onCollideBreakableWall.Subscribe([&](BreakableWallTrap* w) { raised.push_back(w); });

    f.gm().StartGame();
    ASSERT_TRUE(f.RunUntil([&] { return reached->Used(); }, 3.0));
    EXPECT_TRUE(sameGroup->Used());
    EXPECT_FALSE(nextGroup->Used());
    // The event names only the wall that was touched; linked walls are spent without raising it.
    EXPECT_EQ(raised, std::vector<BreakableWallTrap*>{reached});
    EXPECT_FALSE(reached->m_triggerCollider->enabled());
    EXPECT_TRUE(reached->m_blocCollider->activeSelf());
    EXPECT_FALSE(sameGroup->m_blocCollider->activeSelf()) << "only the reached wall closes the road";

    // The side walls slide in to the wall's ends over a second: h = (1 x 4 + 0.05 x 4) / 2.
    const float x = reached->transform()->position().x;
    f.h.Seconds(1.05);
    EXPECT_NEAR(reached->m_invisibleWallArray[0]->transform()->position().x, x - 2.1f, 1e-3f);
    EXPECT_NEAR(reached->m_invisibleWallArray[1]->transform()->position().x, x + 2.1f, 1e-3f);
    EXPECT_EQ(raised.size(), 1u);
}

TEST(BrickWall, DamageJoltsTheWallAndDownToZeroBreaksIt) {
    WallFixture f;
    BreakableWallTrap* wall = PlaceBrickWall(f, 10.0f, 0.0f, 4.0f, 3);
    ASSERT_NE(wall, nullptr);
    // Outlives the wall as a checkable handle, which the raw pointer is not.
    const engine::Ref<engine::GameObject> wallObject(wall->gameObject());
    f.h.Frames(1);
    // m_localPos is the resting pose that the jolt must return to, copied before any damage.
    const glm::vec3 rest = wall->m_localPos;

    wall->TakeDamage(1);
    EXPECT_EQ(wall->power, 2);
    EXPECT_EQ(wall->m_counterText->text, "2");
    auto popups = f.Roots("FloatingText");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetComponent<engine::FloatingText>()->text, "-1");
    f.h.Seconds(0.1);
    EXPECT_GT(glm::distance(wall->transform()->localPosition(), rest), 0.1f) << "jolted back";
    f.h.Seconds(0.5);
    EXPECT_LT(glm::distance(wall->transform()->localPosition(), rest), 1e-5f) << "and settled where it stood";

    wall->TakeDamage(0);
    EXPECT_EQ(wall->power, 2);
    // The count is still one because the popup from the first hit is alive 0.6 s later and no
    // second one joined it.
    EXPECT_EQ(f.Roots("FloatingText").size(), 1u) << "no damage, no number";

    // Damage of 5 against a power of 2 would give -3, so the clamp to zero is what shows here.
    wall->TakeDamage(5);
    EXPECT_EQ(wall->power, 0) << "never below zero";
    EXPECT_EQ(wall->m_counterText->text, "0");
    EXPECT_TRUE(wall->broken());
    EXPECT_FALSE(wall->m_blocCollider->activeSelf());
    std::vector<glm::vec3> before;
    for (const auto& rb : wall->m_partRBList) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
        EXPECT_TRUE(rb->detectCollisions());
        // Positions are taken before time advances, so they are the bricks' places at the moment
        // of breaking.
        before.push_back(rb->transform()->position());
    }
    f.h.Seconds(0.55);
    EXPECT_LT(wall->m_counterTfm->transform()->localScale().x, 1e-4f);
    int flying = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Index i pairs a brick with its own starting point, which needs m_partRBList to keep its
        // order after the break.
        flying += glm::distance(wall->m_partRBList[i]->transform()->position(), before[i]) > 0.5f ? 1 : 0;
    }
    EXPECT_EQ(flying, static_cast<int>(before.size()));
    // Bricks shrink away after two seconds, and the last tween takes the wall with it.
    f.h.Seconds(1.9);
    // 2.45 s after the break the shrinking is still under way, so the wall exists; at 2.65 s it is
    // gone.
    EXPECT_TRUE(wallObject);
    f.h.Seconds(0.2);
    EXPECT_FALSE(wallObject);
}
