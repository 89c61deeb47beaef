/*
 * Checks that reading settings from JSON takes over good values and leaves a field untouched
 * otherwise, with one log line per problem that names file, key path and reason. Tests parse a
 * text, wrap the result in a reader, read fields that already hold a value, and compare the field,
 * the captured log and the error count. A reader hands out child readers for nested objects; they
 * extend the path and add their errors to the parent. It also remembers which keys were asked for,
 * so unknown keys must be reported after the reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

using engine::LogCapture;
using engine::io::JsonReader;
using Json = JsonReader::Json;

namespace {

// One value to read and its outcome. For a refused value the expected field is ignored, so the
// tables put a filler there.
template <typename T>
struct Case {
    const char* json;  // the value stored under "k"
    bool ok;
    T expected;        // when ok
};

// Reads "k" from {"k": <value>} into a field holding `initial`; a bad value must log exactly one
// error that names the file and key, and leave the field alone.
template <typename T>
void CheckReads(const std::vector<Case<T>>& cases, const T& initial) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Doubled braces stand for single ones in the format string, so the value 3 gives {"k":
        // 3}.
        const Json root = Json::parse(fmt::format(R"({{"k": {}}})", c.json));
        LogCapture log;
        JsonReader r(root, "data/f.json");
        // The starting value should differ from the expected ones, or a read that stored nothing
        // would go unnoticed.
        T field = initial;
        EXPECT_EQ(r.Read("k", field), c.ok);
        EXPECT_EQ(field, c.ok ? c.expected : initial);
        EXPECT_EQ(log.ErrorCount(), c.ok ? 0 : 1);
        EXPECT_EQ(r.errorCount(), c.ok ? 0 : 1);
        if (!c.ok) {
            EXPECT_TRUE(log.Contains("data/f.json: k")) << (log.lines().empty() ? "" : log.lines()[0].text);
        }
    }
}

TEST(JsonReaderTest, Integers) {
    // The accepted range ends exactly at the limits of a 32-bit int, and one step beyond is
    // refused instead of wrapping round. 3.0 is refused although it is whole, because JSON text
    // with a decimal point is parsed as a floating-point number. Text is not converted.
    CheckReads<int>({{"3", true, 3},
                     {"-7", true, -7},
                     {"2147483647", true, 2147483647},
                     {"2147483648", false, 0},
                     {"-2147483649", false, 0},
                     {"2.5", false, 0},
                     {"3.0", false, 0},
                     {R"("3")", false, 0},
                     {"true", false, 0},
                     {"null", false, 0}},
                    11);
}

TEST(JsonReaderTest, FloatsTakeIntegers) {
    // Whole numbers are fine for a float. 1e300 is valid JSON and fits a double, but is beyond the
    // largest float, about 3.4e38, and must not become infinity.
    CheckReads<float>({{"0.25", true, 0.25f}, {"2", true, 2.0f}, {"-4", true, -4.0f}, {R"("1")", false, 0}, {"1e300", false, 0}, {"[1]", false, 0}},
                      0.5f);
}

TEST(JsonReaderTest, UnsignedRejectsNegativesAndFractions) {
    // The largest 64-bit value does not fit a signed type, so it shows that the number is not
    // passed through one on the way. -1 must not wrap round to that same value.
    CheckReads<std::uint64_t>({{"0", true, 0},
                               {"18446744073709551615", true, std::numeric_limits<std::uint64_t>::max()},
                               {"-1", false, 0},
                               {"1.5", false, 0},
                               {R"("250")", false, 0}},
                              250);
}

TEST(JsonReaderTest, BoolsStringsAndIntArrays) {
    // Neither 0 nor the text "false" stands for a boolean.
    CheckReads<bool>({{"false", true, false}, {"0", false, false}, {R"("false")", false, false}}, true);
    CheckReads<std::string>({{R"("b")", true, "b"}, {R"("")", true, ""}, {"5", false, ""}, {"null", false, ""}}, "a");
    // One bad element refuses the whole array: after [1, 2.5] the field still holds {9, 9} and not
    // a partial {1}. An empty array is valid and does replace the old content.
    CheckReads<std::vector<int>>({{"[1, -2, 3]", true, {1, -2, 3}},
                                  {"[]", true, {}},
                                  {"[1, 2.5]", false, {}},
                                  {R"([1, "2"])", false, {}},
                                  {"7", false, {}}},
                                 {9, 9});
}

TEST(JsonReaderTest, ErrorLineNamesFileKeyPathAndProblem) {
    const Json root = Json::parse(R"({"game": {"roadWidth": "wide", "list": [1, 2.5]}})");
    LogCapture log;
    JsonReader r(root, "config.json");
    // The child carries the path so far, which is how "game." gets in front of the keys in the
    // messages below.
    auto game = r.Child("game");
    ASSERT_TRUE(game.has_value());
    float width = 4;
    std::vector<int> list{7};
    EXPECT_FALSE(game->Read("roadWidth", width));
    EXPECT_FALSE(game->Read("list", list));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(list, std::vector<int>{7});
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, R"(config.json: game.roadWidth: expected a number, got "wide")");
    // For an array the message points to the offending element, counted from zero, and not just to
    // the array.
    EXPECT_EQ(log.lines()[1].text, "config.json: game.list[1]: expected an integer, got 2.5");
    EXPECT_EQ(r.errorCount(), 2);  // the child counts into its parent
}

TEST(JsonReaderTest, MissingKeysAreNotErrors) {
    const Json root = Json::parse(R"({"a": 1})");
    LogCapture log;
    JsonReader r(root, "f.json");
    int v = 5;
    // A missing key returns false just like a bad value, and the field keeps its default. The two
    // can be told apart by the error count, which stays at zero here.
    EXPECT_FALSE(r.Read("b", v));
    EXPECT_FALSE(r.Child("c").has_value());
    EXPECT_EQ(v, 5);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(JsonReaderTest, ReportsUnknownKeysOnly) {
    const Json root = Json::parse(R"({"speed": 1, "sped": 2, "comment": "x", "sub": {"known": 1, "extra": 2}})");
    LogCapture log;
    JsonReader r(root, "f.json");
    float speed = 0;
    // Reading a key marks it as known, whatever the caller does with the result.
    r.Read("speed", speed);
    if (auto sub = r.Child("sub")) {
        int known = 0;
        sub->Read("known", known);
        // The child reports its own keys, and before the parent does, which fixes the order of the
        // two lines expected below.
        sub->ReportUnknownKeys();
    }
    // Keys passed here are accepted without having been read. "sub" needs no mention, because
    // asking for the child has marked it.
    r.ReportUnknownKeys({"comment"});
    ASSERT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(log.lines()[0].text, "f.json: sub.extra: unknown key");
    EXPECT_EQ(log.lines()[1].text, "f.json: sped: unknown key");
}

TEST(JsonReaderTest, ObjectsExpectedWhereTheyAreNot) {
    const Json root = Json::parse(R"({"sub": [1]})");
    LogCapture log;
    JsonReader r(root, "f.json");
    EXPECT_FALSE(r.Child("sub").has_value());
    r.ReportUnknownKeys();  // "sub" was asked for, so it is not unknown as well
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.lines()[0].text, "f.json: sub: expected an object, got an array");

    log.Clear();
    const Json top = Json::parse("[1, 2]");
    // A document that is not an object is reported once. The failed read and the check for unknown
    // keys add no further lines, so the caller sees the cause and not its consequences.
    JsonReader bad(top, "f.json");
    int v = 1;
    EXPECT_FALSE(bad.valid());
    EXPECT_FALSE(bad.Read("x", v));
    bad.ReportUnknownKeys();
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.lines()[0].text, "f.json: expected an object at the top level, got an array");
}

TEST(JsonReaderTest, ParseReportsOneLineAndKeepsTheOutput) {
    LogCapture log;
    // The output starts with content of its own to show that a failed parse does not clear or half
    // fill it.
    Json out = {{"kept", true}};
    EXPECT_FALSE(JsonReader::Parse("{\"a\": 1,", "levels/x.json", out));
    EXPECT_EQ(out, (Json{{"kept", true}}));
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.lines()[0].text.starts_with("levels/x.json: not valid JSON: ")) << log.lines()[0].text;
    // The JSON library puts its own tag in front of its messages, which must not reach the log.
    EXPECT_FALSE(log.Contains("[json.exception"));

    // Raw input bytes quoted by the reason are escaped so the line stays printable text.
    log.Clear();
    // These two bytes cannot occur in UTF-8 text, so the parser refuses them and quotes them in
    // its reason.
    EXPECT_FALSE(JsonReader::Parse("\xff\xfe", "f.json", out));
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("\\xff")) << log.lines()[0].text;
    for (char ch : log.lines()[0].text) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);

    log.Clear();
    // Comments are accepted although standard JSON has none, so that data files can carry notes.
    EXPECT_TRUE(JsonReader::Parse("// designer note\n{\"a\": 1}", "f.json", out));
    EXPECT_EQ(out["a"], 1);
    EXPECT_EQ(log.ErrorCount(), 0);

    EXPECT_FALSE(JsonReader::ParseFile("/nonexistent/dir/f.json", out));
    EXPECT_TRUE(log.Contains("/nonexistent/dir/f.json: cannot be read"));
}

enum class Side { Left, Right };

TEST(JsonReaderTest, EnumsByName) {
    const Json root = Json::parse(R"({"a": "Right", "b": "right", "c": 1})");
    LogCapture log;
    JsonReader r(root, "f.json");
    // The first entry spells out the pair type so that the list's type can be deduced; the second
    // follows from it.
    const auto names = {std::pair<std::string_view, Side>{"Left", Side::Left}, {"Right", Side::Right}};
    Side a = Side::Left, b = Side::Left, c = Side::Left;
    EXPECT_TRUE(r.ReadEnum("a", a, names));
    // Names are compared with their case, so "right" is not "Right". A number is refused too, even
    // one that matches an enumerator's value.
    EXPECT_FALSE(r.ReadEnum("b", b, names));
    EXPECT_FALSE(r.ReadEnum("c", c, names));
    EXPECT_EQ(a, Side::Right);
    EXPECT_EQ(b, Side::Left);
    EXPECT_EQ(c, Side::Left);
    ASSERT_EQ(log.ErrorCount(), 2);
    // The message lists the accepted names in the order of the table passed in.
    EXPECT_EQ(log.lines()[0].text, R"(f.json: b: expected one of "Left", "Right", got "right")");
}

TEST(JsonReaderTest, CurvesAndGradientsCarryTheirOwnReason) {
    const Json root = Json::parse(R"({
        "good": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
        "bad": {"keys": [[0, 0, 0, 0], [0, 1, 0, 0]]},
        "tint": {"mode": "Fixed", "colorKeys": [[0.5, 1, 0, 0]]},
        "badTint": {"colorKeys": 1}})");
    LogCapture log;
    JsonReader r(root, "f.json");
    // The curve starts as a constant 3, so the later check can tell that the failed read left it
    // alone.
    engine::AnimationCurve good, bad = engine::AnimationCurve::Constant(0, 1, 3);
    engine::Gradient tint, badTint;
    EXPECT_TRUE(r.Read("good", good));
    // Keys at (0, 0) and (1, 1) with slopes of 1 on both sides make a straight line, which gives
    // 0.5 at 0.5.
    EXPECT_FLOAT_EQ(good.Evaluate(0.5f), 0.5f);
    EXPECT_FALSE(r.Read("bad", bad));
    EXPECT_FLOAT_EQ(bad.Evaluate(0.5f), 3);
    EXPECT_TRUE(r.Read("tint", tint));
    EXPECT_EQ(tint.mode, engine::GradientMode::Fixed);
    EXPECT_FALSE(r.Read("badTint", badTint));
    ASSERT_EQ(log.ErrorCount(), 2);
    // Both keys have time 0, and equal times are refused as well as falling ones. The reason comes
    // from the curve; the reader puts the file and key in front.
    EXPECT_EQ(log.lines()[0].text, "f.json: bad: keys[1]: time must be greater than the previous key's");
    EXPECT_EQ(log.lines()[1].text, "f.json: badTint: colorKeys: expected an array");
}

// Curves and gradients read their numbers by the same rule as every other field, from either kind
// of JSON object: a number a float cannot hold, or text, is refused.
TEST(JsonReaderTest, CurvesAndGradientsShareTheNumberRule) {
    struct NumberCase {
        const char* number;
        bool ok;
    };
    // 1e39 and -1e39 lie just outside the range of a float on either side, while a double holds
    // them easily.
    for (const NumberCase c : {NumberCase{"2", true}, NumberCase{"0.25", true}, NumberCase{"1e39", false},
                               NumberCase{"-1e39", false}, NumberCase{"\"1\"", false}}) {
        // The number goes in as the second key's value, with valid times around it, so a refusal
        // can be due to the number alone.
        const std::string curve = fmt::format(R"({{"keys": [[0, 0, 0, 0], [1, {}, 0, 0]]}})", c.number);
        const std::string gradient = fmt::format(R"({{"alphaKeys": [[0, 1], [1, {}]]}})", c.number);
        engine::AnimationCurve a, b;
        engine::Gradient g, h;
        std::string error;
        // Each text is parsed twice, once into the reader's JSON type and once into the library's
        // default one, and both must give the same verdict.
        EXPECT_EQ(engine::AnimationCurve::FromJson(Json::parse(curve), a, error), c.ok) << c.number;
        EXPECT_EQ(engine::AnimationCurve::FromJson(nlohmann::json::parse(curve), b, error), c.ok) << c.number;
        EXPECT_EQ(engine::Gradient::FromJson(Json::parse(gradient), g, error), c.ok) << c.number;
        EXPECT_EQ(engine::Gradient::FromJson(nlohmann::json::parse(gradient), h, error), c.ok) << c.number;
    }
}

}  // namespace
