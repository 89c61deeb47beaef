/*
 * Runs the real level through StackFixture to pin which tower additions raise a fever gain and how
 * distance along the track becomes a progression between 0 and 1.
 */
#include <gtest/gtest.h>

#include "game/core/RunFeed.h"
#include "game/level/LevelGenerationManager.h"
#include "tests/content/stack/StackFixture.h"

using namespace Quillo;
using Quillo::test::StackFixture;

namespace {

TEST(RunFeed, AnimalsPickedUpDuringTheRunAreFeverGainsTheStartingOnesAreNot) {
    int gains = 0;
    // Subscribed before the fixture exists, so a gain raised while the level loads would be
    // counted too.
    engine::Subscription sub = RunFeed::onFeverGain.Subscribe([&] { ++gains; });
    StackFixture f;
    ASSERT_EQ(f.tower().size(), 2u);
    EXPECT_EQ(gains, 0) << "the mount and the starting animal joined before the run";

    f.gm().StartGame();
    f.h.Frames(1);
    f.Spawn(Animal::cat, f.runner().character->transform()->position());
    f.h.Frames(3);
    EXPECT_EQ(f.tower().size(), 3u);
    EXPECT_EQ(gains, 1);
}

TEST(RunFeed, ProgressionFollowsTheRunnerUpToTheFinisher) {
    StackFixture f;
    const float end = f.level().levelGenerationManager->m_lastPositionZ;
    ASSERT_GT(end, 0.0f);
    // Past the end, end + 30 must still give 1.0.
    for (const auto& [dist, expected] : {std::pair{0.0f, 0.0f}, {0.5f * end, 0.5f}, {end, 1.0f}, {end + 30.0f, 1.0f}}) {
        f.runner().SetSplineDist(dist);
        EXPECT_NEAR(f.level().Progression(), expected, 1e-5f) << dist;
    }
}

}  // namespace
