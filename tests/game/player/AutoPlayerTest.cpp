/*
 * Lets the AutoPlayer component play a booted game until its first recorded run, then checks that
 * the run was a win at level index 0 and that the runner had moved to both sides of the road.
 */
#include <gtest/gtest.h>

#include "content/player/GameplayInput.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/RunnerLevel.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

TEST(AutoPlayer, WinsTheFirstLevelSteeringOnlyByDrags) {
    test::GameHarness h;
    h.BootAndSettle();
    // Input is built here just when booting has left no InputManager singleton behind.
    if (!InputControllers::InputManager::singleton) Content::BuildGameplayInput();
    auto* bot = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    bot->nextLevelDelay = -1;

    float minX = 0, maxX = 0;
    // Gives up after 60 * 60 = 3600 frames; runs() is then still empty and the ASSERT below ends
    // the test before runs()[0] is read.
    for (int frame = 0; frame < 60 * 60 && bot->runs().empty(); ++frame) {
        h.Frames(1);
        RunnerLevel* level = GameManager::Instance()->level();
        if (PlayerController* runner = level ? level->player() : nullptr) {
            minX = std::min(minX, runner->posX());
            maxX = std::max(maxX, runner->posX());
        }
    }
    ASSERT_EQ(bot->runs().size(), 1u);
    EXPECT_TRUE(bot->runs()[0].won);
    EXPECT_EQ(bot->runs()[0].levelIndex, 0);
    EXPECT_EQ(bot->levelsWon(), 1);
    // It really steered (the first level's blocks stand on both sides of the road).
    EXPECT_LT(minX, -0.3f);
    EXPECT_GT(maxX, 0.3f);
    printf("seconds %f\n", bot->runs()[0].seconds);
}
