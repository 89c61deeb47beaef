/*
 * Checks the table of layer names and the matrix of which layers collide. Both are reached through
 * static functions and outlive a test, so names or ignored pairs left behind would leak into the
 * next one. The fixture therefore resets both after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class LayersTest : public ::testing::Test {
protected:
    void TearDown() override {
        Layers::ResetToDefaults();
        Physics::ResetSettings();
    }
};

}  // namespace

TEST_F(LayersTest, BuiltInNamesAndContentAddedOnes) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("StackPart")), "StackPart");
    EXPECT_GE(Layers::NameToLayer("Animal"), 0);
    EXPECT_GE(Layers::NameToLayer("Background"), 0);
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
    // 40 lies beyond the last slot, 31, and yields an empty name.
    EXPECT_EQ(Layers::LayerToName(40), "");

    const int water = Layers::Add("Water");
    EXPECT_GT(water, 3);
    EXPECT_EQ(Layers::Add("Water"), water);  // adding twice keeps one slot
    EXPECT_EQ(Layers::GetMask({"Default", "Water"}), Layers::MaskOf(0) | Layers::MaskOf(water));
    EXPECT_TRUE(Layers::Set(31, "Debris"));
    EXPECT_EQ(Layers::NameToLayer("Debris"), 31);
    Layers::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
}

TEST_F(LayersTest, BadRequestsAreLoggedAndRefused) {
    // Must exist before the first bad request, because the final check counts the logged lines.
    LogCapture capture;
    EXPECT_EQ(Layers::Add(""), -1);
    EXPECT_FALSE(Layers::Set(32, "Nope"));
    EXPECT_FALSE(Layers::Set(5, "Animal"));  // the name belongs to another slot
    // The unknown name is logged and left out, while the known one still counts.
    EXPECT_EQ(Layers::GetMask({"Default", "Missing"}), Layers::MaskOf(0));
    // Four slots are already named, so this many additions use up the rest, and the next Add finds
    // no room.
    for (int i = 0; i < Layers::kCount - 4; ++i) Layers::Add("L" + std::to_string(i));  // fills the free slots
    EXPECT_EQ(Layers::Add("OneTooMany"), -1);
    Physics::IgnoreLayerCollision(0, 32);
    // One line for each refusal: the empty name, slot 32, the taken name, the missing name, the
    // full table and layer 32 in the matrix.
    EXPECT_EQ(capture.lines().size(), 6u);
}

TEST_F(LayersTest, CollisionMatrixIsSymmetric) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    // Set as (1, 2) and read back as (2, 1), then cleared in the swapped order, so both directions
    // must share one setting.
    Physics::IgnoreLayerCollision(1, 2);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
    EXPECT_EQ(Physics::CollisionMask(1) & Layers::MaskOf(2), 0u);
    EXPECT_NE(Physics::CollisionMask(1) & Layers::MaskOf(1), 0u);
    Physics::IgnoreLayerCollision(2, 1, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
}
