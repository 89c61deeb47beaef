/*
 * Tests the content catalogue, the shop rules that rest on it and the loader that reads it. Some
 * tests boot a game on a small hand-made catalogue and drive GameDatas, whose answers combine the
 * claim types and prices of the catalogue, the saved list of owned indices and the soft currency.
 * Others feed JSON to GameAssets and read the captured log, because a load that returns false
 * still keeps the entries it could use. A hand-made catalogue has to be filled before the boot,
 * which sizes the saved unlock lists by it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ContentData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "tests/engine/io/TempDir.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;
using Quillo::test::GameHarness;

namespace {

// A booted game whose catalogue holds one content type with the given claim types.
struct ContentFixture {
    // Gives each of the types the same list of claim types, one item per entry, so an item's index
    // is its position in claims. The first purchase costs 100 and later ones 300, which the
    // affordability test relies on.
    explicit ContentFixture(std::vector<ClaimType> claims, std::size_t types = 1) {
        auto& arr = h.content.assets->unlockableContentInfoArray;
        arr.assign(types, UnlockableContentInfo{});
        for (std::size_t t = 0; t < types; ++t) {
            // The enum value equals the position in the array; T1 is therefore entry 0 here and in
            // the saved lists.
            arr[t].unlockableContentType = static_cast<UnlockableContentType>(t);
            arr[t].firstBuyPrice = 100;
            arr[t].classicBuyPrice = 300;
            for (ClaimType c : claims) {
                UnlockableContent item;
                item.claimType = c;
                arr[t].unlockableContentArray.push_back(item);
            }
        }
        // Comes after the catalogue is complete: the boot creates one saved list per type, each
        // owning item 0.
        h.BootAndSettle();
    }
    GameDatas& d() { return h.datas(); }
    GameHarness h;
};

constexpr auto T1 = UnlockableContentType::TYPE1;

}  // namespace

TEST(GameAssets, RandomWalkSkipsWhatIsNotOnSaleOrOwned) {
    ContentFixture f({ClaimType::Shop, ClaimType::RV, ClaimType::Shop, ClaimType::Shop, ClaimType::VIP});
    // ASSERT rather than EXPECT, because the counts below mean nothing if item 2 is not owned.
    ASSERT_TRUE(f.d().UnlockContent(T1, 2));  // 0 and 2 owned, 1 is RV
    EXPECT_EQ(f.d().RandomUnlockableContentRemainingCount(T1), 1);
    // The 0 counts among eligible items, not among all five. The walk passes 0 (owned), 1 (RV) and
    // 2 (owned), stops at 3, and would not take 4, which is VIP.
    const auto pick = f.d().SelectRandomUnlockableContent(T1, 0);  // one eligible: r = 0
    EXPECT_EQ(pick.index, 3);
    EXPECT_EQ(pick.content, f.d().GetUnlockableContent(T1, 3));
    // Same draw as above, but the item is now unlocked as well, which empties the pool for the two
    // checks that follow.
    EXPECT_EQ(f.d().UnlockRandomUnlockableContent(T1, 0), f.d().GetUnlockableContent(T1, 3));
    EXPECT_FALSE(f.d().HasRandomUnlockableContentRemaining());
    EXPECT_EQ(f.d().SelectRandomUnlockableContent().content, nullptr);
}

TEST(GameAssets, RandomPicksAreAlwaysLockedShopItems) {
    // Each type has four Shop items and owns the first, so three remain per type and nine over the
    // three types, the exact number of turns of the loop.
    ContentFixture f({ClaimType::Shop, ClaimType::Shop, ClaimType::RV, ClaimType::Shop, ClaimType::Shop}, 3);
    // A fixed seed makes the sequence of picks repeatable from run to run.
    engine::Random::InitState(7);
    for (int i = 0; i < 9; ++i) {
        const auto s = f.d().SelectRandomUnlockableContent();
        ASSERT_NE(s.content, nullptr);
        EXPECT_EQ(s.content->claimType, ClaimType::Shop);
        // A true result proves the pick was still locked, and the unlock takes it out of the pool.
        // Without it the pool would not be empty after nine turns.
        EXPECT_TRUE(f.d().UnlockContent(s.type, s.index));
    }
    EXPECT_FALSE(f.d().HasRandomUnlockableContentRemaining());
}

TEST(GameAssets, OnlyTheDefaultContentNeverEntersThePools) {
    // Item 0 is owned from the start, so a type with a single Shop item has nothing left to draw.
    ContentFixture f({ClaimType::Shop});
    EXPECT_EQ(f.d().RandomUnlockableContentRemainingCount(T1), 0);
    EXPECT_FALSE(f.d().HasRandomUnlockableContentRemaining());
    EXPECT_TRUE(f.d().IsContentUnlocked(T1, 0, ClaimType::RV));  // the claim type does not change the answer
}

TEST(GameAssets, UnlockEquipAndTheFirstChestFlag) {
    ContentFixture f({ClaimType::Shop, ClaimType::Shop, ClaimType::Shop});
    // Unlocking an owned item returns false and adds no duplicate to the saved list.
    EXPECT_FALSE(f.d().UnlockContent(T1, 0));
    EXPECT_EQ(f.d().GetUnlockableContentSaveArray(T1), std::vector<int>{0});
    EXPECT_TRUE(f.d().UnlockContent(T1, 1));
    EXPECT_FALSE(f.d().haveGotFirstChestSkin());  // defaults (-1, -1) never match
    // Names type 0, item 2 as the first chest item. The unlock of item 1 above came too early to
    // match it.
    f.h.content.config->ui.firstChestItemTypeIndex = 0;
    f.h.content.config->ui.firstChestItemIndex = 2;
    // Clears what the earlier unlock left behind, so the dirty flag checked below can be put down
    // to the unlock of item 2.
    f.d().SetDirty(false);
    EXPECT_TRUE(f.d().UnlockContent(T1, 2));
    EXPECT_TRUE(f.d().haveGotFirstChestSkin());
    EXPECT_TRUE(f.d().dirty());
    const UnlockableContent* equipped = nullptr;
    // The event is static, shared by all GameDatas objects. The callback writes to equipped, which
    // is declared first and so outlives the subscription handle.
    auto sub = GameDatas::onEquipUnlockableContent.Subscribe([&](const UnlockableContent* c) { equipped = c; });
    f.d().SetCurrentUnlockableContent(f.d().GetUnlockableContent(T1, 2));
    EXPECT_EQ(equipped, f.d().GetUnlockableContent(T1, 2));
    EXPECT_EQ(f.d().GetCurrentUnlockableContent(T1), equipped);
    EXPECT_EQ(f.d().GetContentIndex(equipped), 2);
}

TEST(GameAssets, AffordableRandomPurchase) {
    ContentFixture f({ClaimType::Shop, ClaimType::Shop, ClaimType::Shop});
    // One row: the balance, how many items are owned, counted from index 0, and whether a purchase
    // should be possible.
    struct Case {
        std::uint64_t balance;
        int owned;
        bool expected;
    };
    // With one item owned the price is 100, so 100 is enough and 99 is not. With two owned it is
    // 300, so 299 fails and 300 passes. With three owned nothing is left, whatever the balance.
    for (const Case& c : {Case{100, 1, true}, Case{99, 1, false}, Case{299, 2, false}, Case{300, 2, true},
                          Case{300, 3, false}, Case{150, 3, false}}) {
        // Taken by reference and rewritten directly, so that each row sets its own number of owned
        // items instead of adding to the row before.
        auto& list = f.d().unlockableContentDataArray()[0].unlockedContentList;
        list.clear();
        for (int i = 0; i < c.owned; ++i) list.push_back(i);
        f.d().SetSoftCurrency(c.balance);
        EXPECT_EQ(f.d().HasShopPurchaseAvailable(T1), c.expected) << c.balance << " with " << c.owned;
        // The catalogue has a single type, so the question over all types must give the same
        // answer.
        EXPECT_EQ(f.d().HasShopPurchaseAvailable(), c.expected);
    }
}

TEST(GameAssets, NoPurchaseIsAffordableWhenNothingIsOnSale) {
    // One owned and only an RV item besides: fewer than two owned, yet nothing to buy.
    ContentFixture f({ClaimType::Shop, ClaimType::RV});
    // More than either price, so a refusal can only come from the lack of a Shop item to buy.
    f.d().SetSoftCurrency(1000);
    EXPECT_FALSE(f.d().HasShopPurchaseAvailable(T1));
}

TEST(GameAssets, ElementTemplatesByClassName) {
    // The template name and the class name differ on purpose: the lookup below passes "Portal" and
    // has to match the class Quillo.Portal, not the name PortalTemplate.
    engine::TemplateRegistry::Get().Register("PortalTemplate", [](engine::GameObject&) {}, "Quillo.Portal");
    GameAssets a;
    a.m_gamePlayElements.push_back(engine::TemplateRegistry::Get().Find("PortalTemplate"));
    EXPECT_EQ(a.GetGamePlayElements("Portal").name(), "PortalTemplate");
    EXPECT_FALSE(a.GetGamePlayElements("Trap"));
}

TEST(GameAssets, ThemeFollowsProgressUnlessForced) {
    GameHarness h;
    h.BootAndSettle();
    auto& a = *h.content.assets;
    ASSERT_EQ(a.themes.size(), 2u);
    h.content.config->theme.levelCountBeforeNewTheme = 2;
    // The index is the number of levels done divided by 2, modulo the two themes: 3 / 2 = 1 gives
    // theme 1, and 4 / 2 = 2 wraps round to theme 0.
    for (auto [done, index] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}}) {
        h.datas().SetTotalLevelDoneCount(done);
        EXPECT_EQ(a.themeIndex(), index) << done;
    }
    // The loop ended with four levels done, which alone would give theme 0, so Water at index 1
    // shows that the forced theme wins.
    h.content.config->theme.selectedTheme = 1;
    EXPECT_EQ(a.theme()->name, "Water");
}

TEST(GameAssets, ShippedCatalogueLoadsCleanly) {
    GameHarness h;
    engine::LogCapture log;
    GameAssets a;
    EXPECT_TRUE(a.LoadFromFile(Content::DataDir() + "/catalogue.json"));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_GE(a.levels().size(), 3u);
    ASSERT_EQ(a.unlockableContentInfoArray.size(), 3u);
    for (std::size_t t = 0; t < 3; ++t) {
        // Other code indexes this array by the enum value, so the shipped entries must stand in
        // enum order.
        EXPECT_EQ(static_cast<std::size_t>(a.unlockableContentInfoArray[t].unlockableContentType), t);
        EXPECT_GE(a.unlockableContentInfoArray[t].unlockableContentArray.size(), 5u);
    }
}

TEST(GameAssets, BadCatalogueEntriesAreReportedAndSkipped) {
    GameHarness h;
    // Two templates of one class would make the lookup by class name ambiguous, so the loader
    // keeps one and reports the other.
    engine::TemplateRegistry::Get().Register("PortalA", [](engine::GameObject&) {}, "Quillo.Portal");
    engine::TemplateRegistry::Get().Register("PortalB", [](engine::GameObject&) {}, "Quillo.Portal");
    engine::LogCapture log;
    GameAssets a;
    EXPECT_FALSE(a.LoadFromJson(R"({
        "levels": ["Level_01", "NoSuchLevel"],
        "gamePlayElements": ["PortalA", "PortalB"],
        "unlockableContentTypes": [{"type": "TYPE1", "contents": [
            {"name": "a", "claimType": "Shop"}, {"name": "b", "claimType": "Lottery"}, {"name": "c", "claimType": "Shop"}]}]
    })", "bad.json"));
    EXPECT_TRUE(log.Contains("bad.json: levels[1]: no template named \"NoSuchLevel\""));
    EXPECT_TRUE(log.Contains("bad.json: gamePlayElements: duplicate class Quillo.Portal"));
    EXPECT_TRUE(log.Contains("bad.json: unlockableContentTypes[0].contents[1].claimType"));
    EXPECT_EQ(a.levels().size(), 1u);
    EXPECT_EQ(a.m_gamePlayElements.size(), 1u);
    // The bad item keeps its place so later indices stay what the save file says.
    ASSERT_EQ(a.unlockableContentInfoArray[0].unlockableContentArray.size(), 3u);
    EXPECT_EQ(a.unlockableContentInfoArray[0].unlockableContentArray[2].name, "c");
    // COUNT marks a claim type that could not be read. It equals neither Shop nor any other type
    // on offer.
    EXPECT_EQ(a.unlockableContentInfoArray[0].unlockableContentArray[1].claimType, ClaimType::COUNT);

    // Emptied so that the checks below cannot be met by messages of the first load.
    log.Clear();
    GameAssets empty;
    EXPECT_FALSE(empty.LoadFromJson(R"({"levels": []})", "empty.json"));
    EXPECT_TRUE(log.Contains("empty.json: levels: the level list is empty"));
    EXPECT_FALSE(empty.LoadFromJson("not json", "broken.json"));
    EXPECT_TRUE(log.Contains("broken.json"));
}

TEST(GameAssets, BadSoundBankEntriesAreReportedAndPlayNothing) {
    GameHarness h;
    engine::LogCapture log;
    GameAssets a;
    EXPECT_FALSE(a.LoadFromJson(R"({
        "levels": ["Level_01"],
        "soundBank": {
            "footStep": [{"clip": "FootStep1"}, {"clip": "NoSuchClip"}, "loud"],
            "fever": {"clip": "Fever", "volume": 1.5},
            "collectRight": {"clip": "CollectRight", "volume": 0.3, "pitch": 2},
            "laser": {"clip": "Fever"}
        }
    })", "bank.json"));
    EXPECT_TRUE(log.Contains("soundBank.footStep[1].clip: no sound clip named \"NoSuchClip\""));
    EXPECT_TRUE(log.Contains("soundBank.footStep[2]: expected an object"));
    EXPECT_TRUE(log.Contains("soundBank.fever.volume: must be between 0 and 1"));
    EXPECT_TRUE(log.Contains("soundBank.collectRight.pitch"));
    // The clip Fever exists; what is reported is laser, which is not a role of the sound bank.
    EXPECT_TRUE(log.Contains("soundBank.laser"));
    // Bad records keep their place and play nothing; good values around them are kept.
    ASSERT_EQ(a.soundBank.footStep.size(), 3u);
    EXPECT_TRUE(a.soundBank.footStep[0].clip);
    EXPECT_FALSE(a.soundBank.footStep[1].clip);
    EXPECT_FALSE(a.soundBank.footStep[2].clip);
    EXPECT_TRUE(a.soundBank.fever.clip);
    // The faulty 1.5 is dropped and the volume stays at 0.8, not clamped to 1.
    EXPECT_FLOAT_EQ(a.soundBank.fever.volume, 0.8f);
    EXPECT_FLOAT_EQ(a.soundBank.collectRight.volume, 0.3f);
    EXPECT_FALSE(a.soundBank.openDoor.clip) << "a missing role has no clip";
}

// A theme file is named when it is missing, and a property of the wrong type is reported as such,
// not as an unknown key.
TEST(GameAssets, ThemeFileMessagesNameTheFileAndTheWrongType) {
    engine::test::TempDir dir;
    std::filesystem::create_directory(dir / "themes");
    // The unnamed stream is destroyed at the end of the statement, which closes the file and puts
    // its text on disk before the load.
    std::ofstream(dir / "themes" / "Odd.json")
        << R"({"skybox": {"_SkyColor": "blue", "_Exponent": [1, 2], "_HorizonColor": [1, 1, 1, 1]}, "fogColor": 7,)"
           R"( "startEndFogDist": [0, "far"]})";
    // No such file is written. The path serves as the source name, and the themes folder is looked
    // for beside it.
    const std::string catalogue = (dir / "catalogue.json").string();
    engine::LogCapture log;
    GameAssets a;
    a.LoadFromJson(R"({"levels": ["Level_01"], "themes": ["Odd", "Gone"]})", catalogue);
    const std::string odd = (dir / "themes" / "Odd.json").string();
    EXPECT_EQ(log.Count(odd + ": skybox._SkyColor: expected a number or a colour [r, g, b] or [r, g, b, a], got \"blue\""), 1);
    EXPECT_EQ(log.Count(odd + ": skybox._Exponent: expected a number or a colour"), 1);
    EXPECT_EQ(log.Count(odd + ": fogColor: expected a colour [r, g, b] or [r, g, b, a], got 7"), 1);
    EXPECT_EQ(log.Count(odd + ": startEndFogDist: expected [start, end], got an array"), 1);
    EXPECT_EQ(log.Count("unknown key"), 0);
    EXPECT_EQ(log.Count("the theme file " + (dir / "themes" / "Gone.json").string() + " of theme \"Gone\" is missing"), 1);
    // The missing theme keeps its place in the list, so the indices of the themes do not shift.
    ASSERT_EQ(a.themes.size(), 2u);
    ASSERT_NE(a.themes[0].skybox, nullptr);
}
