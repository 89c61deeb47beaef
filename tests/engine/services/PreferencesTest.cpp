/*
 * Checks a store of int and float settings kept in a JSON file, through full cycles of set, save
 * and load in a temporary directory. A second Preferences object on the same path usually does the
 * reading, so the checks see what reached the disk and not what was left in memory. The dirty flag
 * ties the cases together: real changes and damaged loads set it, and Save writes only then. Log
 * lines are captured to check how a failed load is reported.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/Preferences.h"
#include "tests/engine/io/TempDir.h"

using engine::LogCapture;
using engine::Preferences;
namespace fs = std::filesystem;

namespace {

// Compares floats by bit pattern, since == calls -0.0f and 0.0f equal and would miss a lost sign.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Collected into a set so that comparisons don't depend on the order of entries().
std::set<std::string> Keys(const Preferences& p) {
    std::set<std::string> keys;
    for (const auto& [k, v] : p.entries()) keys.insert(k);
    return keys;
}

// Each test gets its own directory. dir must stay declared before file, whose initializer uses it.
class PreferencesTest : public ::testing::Test {
protected:
    engine::test::TempDir dir;
    fs::path file = dir / "preferences.json";
};

}  // namespace

TEST_F(PreferencesTest, RoundTripsIntsAndFloatsExactlyAndKeepsThemApart) {
    // Covers values that short decimal text tends to lose, a denormal, and the infinities, for
    // which JSON has no number. NaN is checked apart because it has no single bit pattern.
    const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    {
        Preferences p(file);
        p.SetInt("muted", 1);
        p.SetInt("lowest", INT32_MIN);
        p.SetInt("highest", INT32_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
        p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(p.Save());
        EXPECT_FALSE(p.dirty());
    }
    Preferences p(file);
    LogCapture log;
    ASSERT_TRUE(p.Load());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(p.GetInt("muted"), 1);
    EXPECT_EQ(p.GetInt("lowest"), INT32_MIN);
    EXPECT_EQ(p.GetInt("highest"), INT32_MAX);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default 7 is not in the list, so a missing key can't pass as a match.
        EXPECT_EQ(Bits(p.GetFloat("f" + std::to_string(i), 7.0f)), Bits(floats[i])) << floats[i];
    }
    EXPECT_TRUE(std::isnan(p.GetFloat("nan")));

    // The other kind reads as the default, though the key is there.
    EXPECT_TRUE(p.HasKey("muted"));
    EXPECT_EQ(p.GetFloat("muted", -1.0f), -1.0f);
    EXPECT_EQ(p.GetInt("f0", -1), -1);
    EXPECT_EQ(p.GetInt("absent", 42), 42);
    EXPECT_FALSE(p.HasKey("absent"));

    p.SetFloat("muted", 0.5f);  // a set replaces the kind
    EXPECT_EQ(p.GetFloat("muted"), 0.5f);
    EXPECT_EQ(p.GetInt("muted", -1), -1);
}

TEST_F(PreferencesTest, SavesOnlyRealChanges) {
    Preferences p(file);
    ASSERT_TRUE(p.Load());  // no file: an empty store, nothing to write
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(file));

    p.SetInt("a", 1);
    p.SetFloat("b", 0.25f);
    ASSERT_TRUE(p.Save());
    // Setting an equal value or deleting an absent key must leave the store unchanged, so no write
    // is due.
    p.SetInt("a", 1);
    p.SetFloat("b", 0.25f);
    p.DeleteKey("absent");
    EXPECT_FALSE(p.dirty());

    p.DeleteKey("a");
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.Save());
    Preferences reloaded(file);
    reloaded.Load();
    EXPECT_EQ(Keys(reloaded), std::set<std::string>{"b"});

    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Save());
    Preferences empty(file);
    // An emptied store is saved as a valid file, so this load succeeds, while a file of zero bytes
    // counts as damaged in the next test.
    EXPECT_TRUE(empty.Load());
    EXPECT_EQ(empty.size(), 0u);
}

TEST_F(PreferencesTest, DamagedFileKeepsWhatCanBeReadAndIsMovedAside) {
    struct Case {
        const char* name;
        std::string text;
        std::set<std::string> kept;
        const char* problem;
    };
    // Entries completed before a parse error are kept: in the truncated case a and b survive and c
    // is lost. In valid JSON each entry is judged alone, so b to k are skipped and a and z stay;
    // 2147483648 is one above INT32_MAX, and 1e39 is beyond FLT_MAX. The binary text needs its
    // length of 4 because it starts with a zero byte. The deep nesting would exhaust the stack of
    // a parser that recursed per level.
    const Case cases[] = {
        {"truncated", R"({"a":{"int":1},"b":{"float":0.5},"c":{"in)", {"a", "b"}, "parse error"},
        {"empty", "", {}, "parse error"},
        {"binary", std::string("\0\xFF\x01{", 4), {}, "parse error"},
        {"top level array", R"([{"a":{"int":1}}])", {}, "top level is not an object"},
        {"trailing garbage", R"({"a":{"int":1}} {"b":{"int":2}})", {"a"}, "parse error"},
        {"bad utf-8 in a key", "{\"a\":{\"int\":1},\"\xC3\x28\":{\"int\":2}}", {"a"}, "parse error"},
        {"bad entries",
         R"({"a":{"int":1},"b":5,"c":{"int":1.5},"d":{"int":2147483648},"e":{"float":"x"},"f":{"text":1},)"
         R"("g":{"int":1,"float":2},"h":{},"i":{"float":[1]},"j":{"float":1e39},"k":[],"z":{"float":2}})",
         {"a", "z"}, "skipped 10 unreadable entries (first: key \"b\": value is not an object)"},
        {"deep nesting", R"({"a":{"int":1},"b":)" + std::string(100000, '['), {"a"}, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, and the check for a single file name below needs the
        // previous case's files gone.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        std::ofstream(file, std::ios::binary) << c.text;

        Preferences p(file);
        p.SetInt("stale", 1);  // a load replaces what was there
        LogCapture log;
        EXPECT_FALSE(p.Load());
        EXPECT_EQ(Keys(p), c.kept);
        // One line per load, even when ten entries are bad.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;

        // The bad file is kept under another name; the next save writes a clean one.
        EXPECT_FALSE(fs::exists(file));
        const std::vector<std::string> names = dir.Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(engine::io::ReadFile(dir / names[0]), c.text);
        // Nothing was set since the load, yet the store is dirty, so that Save puts a file back at
        // the path that was just vacated.
        EXPECT_TRUE(p.dirty());
        ASSERT_TRUE(p.Save());
        Preferences clean(file);
        EXPECT_TRUE(clean.Load());
        EXPECT_EQ(Keys(clean), c.kept);
    }
}

TEST_F(PreferencesTest, UnreadablePathIsMovedAsideSoSavingStillWorks) {
    fs::create_directory(file);  // something that is not a file sits where the file belongs
    Preferences p(file);
    LogCapture log;
    EXPECT_FALSE(p.Load());
    EXPECT_TRUE(log.Contains("not a regular file"));
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Save());
    Preferences reloaded(file);
    EXPECT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("a"), 1);
}
