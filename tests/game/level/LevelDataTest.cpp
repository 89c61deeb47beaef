/*
 * Checks how level and pattern JSON become LevelInfo and LevelPattern objects, and how bad data is
 * handled on the way. Override text is parsed strictly, applied to one element by index, and
 * reported when it does not parse. LevelLibrary resolves the pattern names of a level, from files
 * or from patterns handed in beforehand, and sums their lengths. In the level cases a faulty field
 * costs only that field or entry: the level still loads, and a log line names the file and the
 * key.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/GamePlayElementDictionary.h"
#include "game/level/LevelInfo.h"
#include "tests/engine/io/TempDir.h"

#include <fstream>

using namespace Quillo;

TEST(LevelData, OverrideNumberFormats) {
    using D = GamePlayElementDictionary;
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // The comma is the decimal mark, so a dot is refused, as are a second comma and an exponent.
    // Text that parses only in part gives no value at all. The three escaped bytes are U+2212, the
    // typographic minus sign, which counts like a hyphen.
    for (const Case& c : {Case{"1,5", 1.5f}, Case{"-1,25", -1.25f}, Case{"\xE2\x88\x92" "1,25", -1.25f},
                          Case{" 3 ", 3.0f}, Case{"0,125", 0.125f}, Case{"1.5", std::nullopt},
                          Case{"1,2,3", std::nullopt}, Case{"", std::nullopt}, Case{"-", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"1e5", std::nullopt}}) {
        EXPECT_EQ(D::ParseFrenchDecimal(c.text), c.value) << c.text;
    }
    EXPECT_EQ(D::ParseInteger("42"), 42);
    EXPECT_EQ(D::ParseInteger("-7"), -7);
    EXPECT_EQ(D::ParseInteger("4,2"), std::nullopt);
    // Too large for a 32-bit integer: it gives no value instead of wrapping or clamping.
    EXPECT_EQ(D::ParseInteger("99999999999"), std::nullopt);
    EXPECT_EQ(D::ParseBoolean("False"), false);
    EXPECT_EQ(D::ParseBoolean("TRUE"), true);
    EXPECT_EQ(D::ParseBoolean("yes"), std::nullopt);
}

TEST(LevelData, OverridesApplyToTheirIndexOnlyAndReportBadValues) {
    GamePlayElementDictionary d;
    // Each key is an element index, a dot and a field name, and belongs to the value at the same
    // position in the other list.
    d.keys = {"3.positionX", "0.isActive", "3.value", "3.colorIndex", "3.width", "7.positionZ", "3.positionY"};
    d.values = {"-1,25", "False", "12", "2", "9", "4", "high"};
    // Rebuild has to follow every change to the two lists, before Apply is called.
    d.Rebuild();
    GamePlayElementInfo e;
    e.positionX = 2;
    // A value other than the default, so that a failed override can be seen to leave the field as
    // it was.
    e.positionY = 0.5f;
    std::vector<std::string> errors;
    d.Apply(3, e, &errors);
    EXPECT_FLOAT_EQ(e.positionX, -1.25f);
    EXPECT_FLOAT_EQ(e.positionY, 0.5f);  // did not parse: unchanged
    EXPECT_EQ(e.value, 12);
    EXPECT_EQ(e.colorIndex, 2);
    EXPECT_EQ(e.width, 0.0f);  // not an overridable field
    EXPECT_TRUE(e.isActive);
    // Only the value that failed to parse is reported. The width key is skipped without a message,
    // and keys for other indices are not looked at.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("3.positionY"), std::string::npos);
    GamePlayElementInfo first;
    // The error list is optional. This also shows that the entry for index 0 was held back from
    // element 3 and not lost.
    d.Apply(0, first);
    EXPECT_FALSE(first.isActive);
}

TEST(LevelData, LevelFilesResolvePatternsAndSumTheirLengths) {
    engine::test::TempDir dir;
    std::filesystem::create_directories(dir / "patterns");
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "patterns" / "coins.json") << R"({"length": 20, "elements": [
        {"classType": "CollectibleSoftCurrency", "positionZ": 10, "value": 1},
        {"positionZ": 12},
        {"classType": "Trap", "positionZ": 15, "length": 2}]})";
    std::ofstream(dir / "levels" / "one.json") << R"({"patterns": [
        {"pattern": "coins", "lengthMultiplier": 1.5, "roadShape": "Turn", "roadShapeTurnAngle": 90},
        {"pattern": "coins", "reverse": true, "elementInfoOverrides": {"keys": ["0.isActive"], "values": ["False"]}},
        {"pattern": "missing"},
        {}]})";
    LevelLibrary lib(dir.path().string());
    // Set up before the level is loaded, since the messages checked below are logged during
    // loading.
    engine::LogCapture log;
    auto level = lib.Level("one");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->patterns.size(), 4u);
    EXPECT_EQ(level->patterns[0].levelPattern, level->patterns[1].levelPattern);  // shared
    EXPECT_EQ(level->patterns[0].roadShape, LevelInfo::RoadShape::Turn);
    // The first entry counts 20 * 1.5 = 30 and the second 20, which makes 50. Reversing changes no
    // length, and the two entries without a pattern add nothing.
    EXPECT_FLOAT_EQ(level->totalLength, 20 * 1.5f + 20);
    // An entry whose pattern is unknown or unnamed stays in the list with a null pattern, so the
    // indices still match the file.
    EXPECT_EQ(level->patterns[2].levelPattern, nullptr);
    EXPECT_EQ(level->patterns[3].levelPattern, nullptr);
    // The element without a class keeps its slot but is off; the error names file and key.
    const auto& elements = level->patterns[0].levelPattern->elements;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_FALSE(elements[1].isActive);
    EXPECT_TRUE(log.Contains("coins.json: elements[1].classType: missing"));
    EXPECT_TRUE(log.Contains("one.json: patterns[2].pattern"));
    // The same pointer comes back, so the second request is answered with the object already
    // loaded.
    EXPECT_EQ(lib.Level("one"), level);  // loaded once
    EXPECT_EQ(lib.Level("../etc/passwd"), nullptr);
    LevelInfo empty;
    empty.RecalculateLength();
    EXPECT_EQ(empty.totalLength, 0.0f);
}

// Authored values that fold, collapse or bend the road beyond use are reported (file and key) and
// replaced by the default or the nearest valid value.
TEST(LevelData, OutOfRangeAuthoredValuesAreReportedAndReplaced) {
    // The directory does not exist because nothing is read from disk: the text is passed in, and
    // the path given with it only labels the log messages.
    LevelLibrary library("/nonexistent");
    engine::LogCapture log;
    auto pattern = library.ParsePattern(R"({"length": -20})", "patterns/bent.json", "bent");
    ASSERT_NE(pattern, nullptr);
    // A length that is zero or negative is replaced by the default 20, not by its absolute value;
    // the zero case below tells the two apart.
    EXPECT_EQ(pattern->length, 20.0f);
    EXPECT_EQ(log.Count("patterns/bent.json: length: -20 is not a positive length; 20 is used"), 1);
    auto zero = library.ParsePattern(R"({"length": 0})", "patterns/flat.json", "flat");
    EXPECT_EQ(zero->length, 20.0f);
    // Registers the pattern under its name, so that ParseLevel can resolve it without a file.
    library.Provide("bent", pattern);
    auto level = library.ParseLevel(R"({"patterns": [
        {"pattern": "bent", "lengthMultiplier": 0},
        {"pattern": "bent", "lengthMultiplier": -2, "roadShape": "Ramp", "roadShapeRampAngle": 400},
        {"pattern": "bent", "roadShape": "Hole", "roadShapeRampAngle": 2000000000, "roadShapeTurnAngle": 720,
         "roadTorsionAngle": 1e30}]})", "levels/odd.json", "odd");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->patterns.size(), 3u);
    EXPECT_EQ(level->patterns[0].lengthMultiplier, 1.0f);
    EXPECT_EQ(level->patterns[1].lengthMultiplier, 1.0f);
    // The limit depends on the road shape: a ramp accepts up to 80 degrees, so 400 becomes 80,
    // while the hole below is held to 50.
    EXPECT_EQ(level->patterns[1].roadShapeRampAngle, 80);
    EXPECT_EQ(level->patterns[2].roadShapeRampAngle, 50);
    EXPECT_EQ(level->patterns[2].roadShapeTurnAngle, 180);
    EXPECT_EQ(log.Count("levels/odd.json: patterns[0].lengthMultiplier: 0 is not a positive multiplier; 1 is used"), 1);
    EXPECT_EQ(log.Count("levels/odd.json: patterns[1].roadShapeRampAngle: 400 is out of range [-80, 80]; 80 is used"), 1);
    EXPECT_EQ(log.Count("levels/odd.json: patterns[2].roadShapeRampAngle: 2000000000 is out of range [-50, 50]"), 1);
    EXPECT_EQ(log.Count("levels/odd.json: patterns[2].roadTorsionAngle: 1e+30 is out of range [-90, 90]; 90 is used"), 1);
    // Both bad multipliers became 1, so the three entries add 20 each.
    EXPECT_EQ(level->totalLength, 60.0f);
}

// The lesson flag and the hint lines are optional: a level without them is an ordinary level, and a
// bad line is reported with its key and left out while the good ones stay.
TEST(LevelData, LessonFlagAndHintLines) {
    LevelLibrary library("/nonexistent");
    library.Provide("p", std::make_shared<LevelPattern>());
    struct Case {
        // A borrowed pointer: the text built in tooLong has to outlive the table that refers to
        // it.
        const char* fields;
        bool lesson;
        std::vector<std::pair<std::string, std::string>> hints;  // element, text
        const char* error;                                        // expected log line, or empty
    };
    // One character over the limit, the shortest text that must be refused.
    const std::string tooLong = R"("hints": [{"text": ")" + std::string(LevelInfo::kMaxHintLength + 1, 'A') + R"("}])";
    const std::vector<Case> cases = {
        {"", false, {}, ""},
        {R"("lesson": true, "hints": [{"text": "DRAG TO STEER"}, {"element": "Trap", "text": "MIND THE TRAP"}])",
         true,
         {{"", "DRAG TO STEER"}, {"Trap", "MIND THE TRAP"}},
         ""},
        {R"("lesson": "yes")", false, {}, "hints.json: lesson: expected"},
        {R"("hints": {"text": "A"})", false, {}, "hints.json: hints: expected a list"},
        {R"("hints": [{"element": "Trap"}, {"text": "KEPT"}])", false, {{"", "KEPT"}}, "hints.json: hints[0].text: missing"},
        {R"("hints": [{"text": ""}])", false, {}, "hints.json: hints[0].text: empty"},
        {R"("hints": [{"text": 3}])", false, {}, "hints.json: hints[0].text: expected a string"},
        {R"("hints": ["JUMP"])", false, {}, "hints.json: hints[0]: expected an object"},
        {R"("hints": [{"text": "A", "element": "../x"}])", false, {}, "hints.json: hints[0].element: \"../x\" names no"},
        // A trap or wall kind is a key as good as a class; a near miss is named with its file and key.
        {R"("hints": [{"text": "A", "element": "MovingUprightSaw"}, {"text": "B", "element": "SteelWall"}])",
         false,
         {{"MovingUprightSaw", "A"}, {"SteelWall", "B"}},
         ""},
        {R"("hints": [{"text": "A", "element": "MovingSaws"}, {"text": "B"}])", false, {{"", "B"}},
         "hints.json: hints[0].element: \"MovingSaws\" names no element class or kind"},
        {R"("hints": [{"text": "A", "at": 3}])", false, {{"", "A"}}, "hints.json: hints[0].at"},
        {tooLong.c_str(), false, {}, "hints.json: hints[0].text: longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh capture for each case, so that a message from an earlier case cannot satisfy or
        // spoil this one.
        engine::LogCapture log;
        // The fields are pasted in after the pattern list, with a comma only when there are some,
        // as a trailing comma would break the JSON.
        const std::string text = std::string(R"({"patterns": [{"pattern": "p"}])") + (*c.fields ? ", " : "") + c.fields + "}";
        auto level = library.ParseLevel(text, "levels/hints.json", "hints");
        ASSERT_NE(level, nullptr) << "a bad lesson field never costs the level";
        EXPECT_EQ(level->patterns.size(), 1u);
        EXPECT_EQ(level->lesson, c.lesson);
        std::vector<std::pair<std::string, std::string>> got;
        // Collected in file order, so the comparison also catches hints that were swapped or
        // should have been left out.
        for (const auto& h : level->hints) got.emplace_back(h.element, h.text);
        EXPECT_EQ(got, c.hints);
        // An empty error string demands more than no match: no log line may mention the file at
        // all.
        if (*c.error) EXPECT_TRUE(log.Contains(c.error)) << "expected: " << c.error;
        else EXPECT_EQ(log.Count("hints.json"), 0);
    }
}
