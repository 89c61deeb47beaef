// The built game played by its bot from a fresh save: every coin on the balance comes from a payout
// the statistics list, less what the shop sold, and the save written at exit holds that balance and
// the items won or bought.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "game/core/GameDatas.h"
#include "tests/content/GameRun.h"

TEST(AutoplayRewards, TheBalanceIsTheSumOfThePayoutsAndTheSaveHoldsIt) {
    engine::io::TempDir dir;
    const std::string stats = (dir.path() / "stats.json").string();
    const std::string data = Quillo::test::GameDataDir(dir);
    const Quillo::test::GameRun run = Quillo::test::RunGame(dir, "--autoplay --seed 3 --frames 7200 --stats '" + stats + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto j = nlohmann::json::parse(engine::io::ReadFile(stats).value_or(""));

    ASSERT_GE(j["levelsWon"].get<int>(), 2) << run.output;
    int paidRuns = 0;
    for (const auto& run : j["runs"]) {
        if (!run.contains("payout")) continue;
        ++paidRuns;
        EXPECT_GE(run["multiplier"].get<int>(), 1);
        EXPECT_GE(run["keysHeld"].get<int>(), 0);
    }
    EXPECT_GE(paidRuns, 2);
    bool afterScreens = false;
    for (const auto& p : j["payouts"]) afterScreens |= p["source"] == "chest" || p["source"] == "card";
    EXPECT_TRUE(afterScreens) << "a chest room or a bonus-card round paid out";
    const auto balance = j["softCurrency"].get<std::uint64_t>();
    EXPECT_GT(balance, 0u);
    // The shop's sales are the only spending.
    std::uint64_t spent = 0;
    for (const auto& p : j["shopPurchases"]) spent += p["price"].get<std::uint64_t>();
    EXPECT_EQ(spent, j["shopSpent"].get<std::uint64_t>());
    EXPECT_EQ(balance, j["payoutTotal"].get<std::uint64_t>() - spent);

    engine::io::Paths::SetDataDirOverride(data);
    const Quillo::GameDatas::SavedDatas saved = Quillo::GameDatas::SavedDatas::LoadDatas();
    engine::io::Paths::ClearDataDirOverride();
    EXPECT_EQ(saved.softCurrency, balance);
    std::size_t unlocked = 0;
    for (const auto& type : saved.unlockableContentDataList) unlocked += type.unlockedContentList.size() - 1;
    EXPECT_EQ(unlocked, j["itemsUnlocked"].size()) << "every item won is in the save, beyond the three given at start";
}

// A player with coins to spend: the bot goes shopping from the home screen, pays for what it buys,
// and the last item it bought of a type is the one worn and saved.
TEST(AutoplayRewards, WithCoinsToSpendTheBotBuysInTheShopAndWearsIt) {
    engine::io::TempDir dir;
    const std::string stats = (dir.path() / "stats.json").string();
    const std::string data = Quillo::test::GameDataDir(dir);
    constexpr std::uint64_t kStart = 3000;
    engine::io::Paths::SetDataDirOverride(data);
    Quillo::GameDatas::SavedDatas start;
    start.softCurrency = kStart;
    ASSERT_TRUE(Quillo::GameDatas::SavedDatas::SaveDatas(start));
    engine::io::Paths::ClearDataDirOverride();
    const Quillo::test::GameRun run = Quillo::test::RunGame(dir, "--autoplay --seed 3 --frames 7200 --stats '" + stats + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto j = nlohmann::json::parse(engine::io::ReadFile(stats).value_or(""));

    ASSERT_FALSE(j["shopPurchases"].empty()) << j["softCurrency"] << " " << j["panelsOpened"].dump();
    EXPECT_EQ(j["softCurrency"].get<std::uint64_t>(), kStart + j["payoutTotal"].get<std::uint64_t>() - j["shopSpent"].get<std::uint64_t>());
    const auto& last = j["shopPurchases"].back();
    bool worn = false;
    for (const auto& e : j["equipped"]) worn |= e["type"] == last["type"] && e["index"] == last["index"];
    EXPECT_TRUE(worn) << last.dump();
    engine::io::Paths::SetDataDirOverride(data);
    const Quillo::GameDatas::SavedDatas saved = Quillo::GameDatas::SavedDatas::LoadDatas();
    engine::io::Paths::ClearDataDirOverride();
    const auto type = last["type"].get<std::size_t>();
    ASSERT_LT(type, saved.unlockableContentDataList.size());
    EXPECT_EQ(saved.unlockableContentDataList[type].currentUnlockableContentID, last["index"].get<int>());
}
