/*
 * Boots the whole game with a bot at the controls and steps it frame by frame until the bot
 * records a finished run, sampling the runner's sideways position whenever it is playing. The
 * recorded result and the samples together show that the run was won by steering to both sides,
 * never by sliding along a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/bot/AutoPlayer.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

TEST(AutoPlayer, WinsTheFirstLevelSteeringOnlyByDrags) {
    test::GameHarness h;
    h.BootAndSettle();
    AutoPlayer* bot = test::GameHarness::AddBot();

    float minX = 0, maxX = 0;
    int framesAgainstALimit = 0;
    // The cap is 3600 frames, a minute at 60 per second; a bot that never finishes fails the size
    // check below instead of hanging.
    for (int frame = 0; frame < 60 * 60 && bot->runs().empty(); ++frame) {
        h.Frames(1);
        RunnerLevel* level = RunnerLevel::Current();
        PlayerController* runner = level ? level->player() : nullptr;
        if (!runner || !runner->playing()) continue;
        minX = std::min(minX, runner->posX());
        maxX = std::max(maxX, runner->posX());
        // Pressed against a block's side or the road's edge.
        if (std::fabs(runner->posX() - runner->xLimitMin()) < 0.02f || std::fabs(runner->posX() - runner->xLimitMax()) < 0.02f) {
            ++framesAgainstALimit;
        }
    }
    ASSERT_EQ(bot->runs().size(), 1u);
    EXPECT_TRUE(bot->runs()[0].won);
    EXPECT_EQ(bot->runs()[0].levelIndex, 0);
    EXPECT_GT(bot->runs()[0].seconds, 5.0f);
    EXPECT_EQ(bot->levelsWon(), 1);
    EXPECT_EQ(bot->levelsLost(), 0);
    // It steered around the first level's blocks, which stand on both sides of the road.
    EXPECT_LT(minX, -0.3f);
    EXPECT_GT(maxX, 0.3f);
    EXPECT_EQ(framesAgainstALimit, 0);
}
