// The game binary's autoplay through the real screens, as its statistics report it: the careful bot
// plays level after level; the careless one loses, takes the revive once and leaves later losses
// with no thanks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "tests/engine/io/TempDir.h"

namespace Quillo::test::autoplaystats {

nlohmann::json Autoplay(const engine::test::TempDir& dir, const std::string& mode, int frames) {
    const std::string stats = (dir / "stats.json").string();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --autoplay " + mode + " --frames " +
                            std::to_string(frames) + " --data-dir " + dir.path().string() + " --stats " + stats + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << engine::io::ReadFile(dir / "out.txt").value_or("(no output)");
        return {};
    }
    return nlohmann::json::parse(engine::io::ReadFile(stats).value_or("{}"));
}

bool Has(const nlohmann::json& list, const std::string& fragment) {
    for (const auto& name : list) {
        if (name.get<std::string>().find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(AutoplayStats, TheCarefulBotPlaysLevelAfterLevelThroughTheScreens) {
    engine::test::TempDir dir;
    // Three runs with the screens after each win between them.
    const nlohmann::json s = Autoplay(dir, "", 6000);
    ASSERT_TRUE(s.contains("runs"));
    const auto& runs = s["runs"];
    ASSERT_GE(runs.size(), 3u);
    // Every run began on the home screen and was played with the HUD up: the list goes
    // MainPanel, GamePanel (then maybe the lose popup), MainPanel, ...
    int homes = 0, huds = 0;
    for (const auto& name : s["panelsOpened"]) {
        homes += name.get<std::string>().ends_with(".MainPanel");
        huds += name.get<std::string>().ends_with(".GamePanel");
    }
    EXPECT_GE(homes, static_cast<int>(runs.size()));
    EXPECT_GE(huds, static_cast<int>(runs.size()));
    EXPECT_EQ(s["panelsOpened"][0], "Quillo.Scene.MainScene.UI.MainPanel");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i]["level"], static_cast<int>(i) + 1) << "numbered as the game shows it";
        EXPECT_EQ(runs[i]["result"], "won");
        EXPECT_EQ(runs[i]["end"], "finish");
        EXPECT_GT(runs[i]["softCurrencyCollected"].get<int>(), 0);
        EXPECT_FALSE(runs[i]["reviveUsed"].get<bool>());
    }
}

TEST(AutoplayStats, TheCarelessBotRevivesOnceThenSaysNoThanks) {
    engine::test::TempDir dir;
    // Long enough for the losses to come after the screens of the early wins.
    const nlohmann::json s = Autoplay(dir, "random", 7200);
    ASSERT_TRUE(s.contains("runs"));
    EXPECT_TRUE(Has(s["panelsOpened"], ".LosePopup"));
    int revived = 0, declined = 0, revivedFirst = -1, declinedAt = -1;
    for (std::size_t i = 0; i < s["runs"].size(); ++i) {
        const auto& run = s["runs"][i];
        if (run["reviveUsed"].get<bool>()) {
            ++revived;
            if (revivedFirst < 0) revivedFirst = static_cast<int>(i);
        }
        if (run["exit"] == "noThanks") {
            ++declined;
            if (declinedAt < 0) declinedAt = static_cast<int>(i);
            EXPECT_EQ(run["result"], "lost");
            EXPECT_NE(run["end"], "finish");
        }
    }
    EXPECT_EQ(revived, 1) << "the revive is taken once";
    EXPECT_GE(declined, 1);
    EXPECT_GT(declinedAt, revivedFirst) << "a later run is left with no thanks";
}

}  // namespace Quillo::test::autoplaystats
