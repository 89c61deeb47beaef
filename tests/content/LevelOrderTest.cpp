// The shipped level list as a player goes through it: the lessons first, every level once in order,
// then the loop over the levels after the lessons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/level/RunnerLevel.h"
#include "game/level/LevelInfo.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test {

TEST(ShippedLevels, TheLessonsComeFirstAndTheLoopAfterTheListNeverReplaysThem) {
    GameHarness h;
    const int n = static_cast<int>(h.content.assets->gameLevels.size());
    const int skip = h.content.config->progression.onBoardingGameLevelToSkipCount;
    ASSERT_GE(n, 60);
    ASSERT_GT(skip, 0);
    ASSERT_LT(skip, n);
    h.BootAndSettle();
    h.Frames(4);
    GameManager& gm = *GameManager::Instance();
    // Two wins before the end of the first pass.
    h.datas().SetLevelProgression(n - 2);
    gm.SetTargetLevelAndLoadLevel();
    h.Frames(3);
    ASSERT_EQ(gm.currentLevelIndex(), n - 2);

    std::vector<bool> lessons;
    const auto play = [&](bool win) {
        const RunnerLevel* level = RunnerLevel::Of(gm);
        lessons.push_back(level && level->currentLevelInfo && level->currentLevelInfo->lesson);
        gm.StartGame();
        if (win) gm.LevelWon();
        else gm.LevelFailed();
        gm.SetTargetLevelAndLoadLevel();
        h.Frames(3);
        return gm.currentLevelIndex();
    };
    std::vector<int> seen;
    for (int i = 0; i < 2 + (n - skip) + 1; ++i) seen.push_back(play(true));
    std::vector<int> expected = {n - 1};
    for (int i = skip; i < n; ++i) expected.push_back(i);
    expected.push_back(skip);
    expected.push_back(skip + 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(h.datas().levelProgression(), n);
    EXPECT_EQ(play(false), skip + 1) << "a loss replays the level in the loop too";
    EXPECT_EQ(std::count(lessons.begin(), lessons.end(), true), 0) << "no lesson is played again after the list";

    // From the start: the first levels are the lessons, and only those.
    for (int i = 0; i < n; ++i) {
        gm.LoadLevelWithIndex(i);
        h.Frames(3);
        const RunnerLevel* level = RunnerLevel::Of(gm);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->currentLevelInfo, nullptr) << "level " << i + 1;
        EXPECT_EQ(level->currentLevelInfo->lesson, i < skip) << "level " << i + 1;
    }
}

}  // namespace Quillo::test
