/*
 * Runs the bot through up to three runs and prints what the runner did on the way: touches of the
 * lateral limits, a trace of one stretch of track, and the result of each run. It checks no
 * outcome, so its use lies in the printed text.
 */
#include <gtest/gtest.h>

#include "content/player/GameplayInput.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/core/RunnerLevel.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;

TEST(ExploreTmp, AllLevels) {
    test::GameHarness h;
    h.BootAndSettle();
    if (!InputControllers::InputManager::singleton) Content::BuildGameplayInput();
    auto* bot = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    bot->nextLevelDelay = 1.0f;
    int touching = 0;
    float lastDist = 0; float lastY=0;
    // Ends at the third recorded run or after 7200 frames, whichever comes first.
    for (int frame = 0; frame < 60 * 120 && bot->runs().size() < 3; ++frame) {
        h.Frames(1);
        RunnerLevel* level = GameManager::Instance()->level();
        if (PlayerController* r = level ? level->player() : nullptr) {
            // Counts frames in which a living, playing runner is within 0.02 of a lateral limit:
            // with a limit of 2, x = 1.99 counts and x = 1.97 does not.
            if (r->playing() && !r->isDead() && (std::fabs(r->posX() - r->xLimitMin()) < 0.02f || std::fabs(r->posX() - r->xLimitMax()) < 0.02f)) {
                ++touching;
                // Prints touches 1, 11, 21 and so on, to keep a long slide along the edge
                // readable.
                if (touching % 10 == 1) printf("touch dist %.1f x %.2f lim %.2f %.2f y %.2f\n", r->splineDist(), r->posX(), r->xLimitMin(), r->xLimitMax(), r->posY());
            }
            if (r->playing() && !r->isDead() && r->splineDist() > 45 && r->splineDist() < 84 && GameManager::Instance()->currentLevelIndex()==1) printf("d %.2f y %.3f vy %.2f hole %d follow %d off %.2f floor %.2f\n", r->splineDist(), r->posY(), r->speedY(), r->isOverHole(), r->isFollowingSpline(), r->holeOffsetY(), r->yLimitMin());
            // Keeps the values of the last playing frame, so they can still be printed once the
            // run is over.
            if (r->playing()) { lastDist = r->splineDist(); lastY = r->posY(); }
        }
        if (bot->runs().size() && frame % 60 == 0) {}
    }
    for (auto& r : bot->runs()) printf("level %d won %d seconds %.2f\n", r.levelIndex, r.won, r.seconds);
    printf("touching %d lastDist %.1f lastY %.2f\n", touching, lastDist, lastY);
    SUCCEED();
}
