/*
 * Checks font metrics, text layout and rich text parsing without any scene or canvas. Expected
 * positions are computed from the font's own metrics rather than written as fixed numbers, since
 * the metrics are per unit of font size and scale with it. Layout gives one flat glyph array plus
 * lines that refer to stretches of it, and LineTexts turns these back into strings for comparison.
 * Markup is split into runs with a bold flag and an optional colour, which layout turns into a
 * font and colour for each glyph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine::ui;

namespace {

// Width of one character at the given size, without kerning, which has to be added for pairs.
float Advance(char32_t c, float size) { return Font::Default()->Glyph(c).advance * size; }

TextSettings At(float size, HorizontalWrapMode wrap = HorizontalWrapMode::Wrap) {
    TextSettings s;
    s.fontSize = size;
    s.horizontalOverflow = wrap;
    return s;
}

// Rebuilds the text of each line from its stretch of the glyph array. Newlines have glyphs of
// their own and are left out; the cast to char limits this to ASCII text.
std::vector<std::string> LineTexts(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const TextLine& l : r.lines) {
        std::string s;
        for (std::size_t i = 0; i < l.glyphCount; ++i) {
            const char32_t c = r.glyphs[l.firstGlyph + i].codepoint;
            if (c != '\n') s += static_cast<char>(c);
        }
        out.push_back(s);
    }
    return out;
}

TEST(UiFont, DejaVuIsFoundAndBakedWithABoldFace) {
    Font* f = Font::Default();
    // Without a loaded font the remaining checks mean nothing, so the test stops here.
    ASSERT_TRUE(f->loaded()) << "fonts-dejavu-core missing?";
    EXPECT_NE(f->name().find("DejaVuSans"), std::string::npos);
    EXPECT_NE(Font::DefaultBold(), f);
    EXPECT_GT(Font::DefaultBold()->Glyph('m').advance, f->Glyph('m').advance);
    EXPECT_TRUE(f->Glyph('A').visible);
    EXPECT_FALSE(f->Glyph(' ').visible);
    EXPECT_TRUE(f->HasGlyph(U'\u20AC'));
    EXPECT_FALSE(f->HasGlyph(U'\u4E2D'));  // not baked: drawn as '?'
    EXPECT_EQ(f->Glyph(U'\u4E2D').advance, f->Glyph('?').advance);
    EXPECT_GT(f->ascent(), 0.0f);
    // Descent is measured upwards from the baseline like ascent, hence negative.
    EXPECT_LT(f->descent(), 0.0f);
}

TEST(UiTextLayout, MeasuresAdvancesWithKerningAndScalesWithTheFontSize) {
    const Font* f = Font::Default();
    const float expected = Advance('A', 40) + Advance('V', 40) + f->Kerning('A', 'V') * 40;
    EXPECT_NEAR(TextLayout::Measure("AV", At(40)).x, expected, 1e-3f);
    EXPECT_NEAR(TextLayout::Measure("Coins: 1234", At(80)).x, 2 * TextLayout::Measure("Coins: 1234", At(40)).x, 1e-3f);
    EXPECT_NEAR(TextLayout::Measure("x", At(40)).y, f->lineHeight() * 40, 1e-3f);
    EXPECT_EQ(TextLayout::Measure("", At(40)), glm::vec2(0, 0));
    // Trailing spaces do not count.
    EXPECT_NEAR(TextLayout::Measure("ab   ", At(40)).x, TextLayout::Measure("ab", At(40)).x, 1e-3f);
}

TEST(UiTextLayout, WrapsAtWordsThenLettersAndHonoursNewlines) {
    const TextSettings s = At(40);
    // The box is exactly as wide as the first two words. They must still fit, and the space after
    // them stays on the line without adding to its width.
    const float oneTwo = TextLayout::Measure("one two", s).x;
    TextLayoutResult r = TextLayout::Layout("one two three", s, Rect{0, 0, oneTwo, 1000});
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"one two ", "three"}));
    EXPECT_NEAR(r.lines[0].width, oneTwo, 1e-3f);

    // A word wider than the box breaks between letters; every line fits.
    const float width = Advance('w', 40) * 3.5f;
    r = TextLayout::Layout("wwwwwwwwww", s, Rect{0, 0, width, 1000});
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"www", "www", "www", "w"}));

    r = TextLayout::Layout("a\n\nb\n", s, Rect{0, 0, 1000, 1000});
    // Each newline ends a line, and the last one opens another, empty line: three newlines make
    // four lines.
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"a", "", "b", ""}));

    // No wrapping when overflow is allowed.
    r = TextLayout::Layout("one two three", At(40, HorizontalWrapMode::Overflow), Rect{0, 0, 10, 1000});
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST(UiTextLayout, AlignsLinesAndTruncatesVertically) {
    TextSettings s = At(50);
    // Centred on the origin with y upwards, so the left edge is -200 and the top is 100.
    const Rect box{-200, -100, 400, 200};
    const float w = TextLayout::Measure("Hi", s).x, h = Font::Default()->lineHeight() * 50;
    const struct {
        TextAnchor alignment;
        // Where the line's left edge and top should be. The baseline lies one ascent below that
        // top.
        float left, top;
    } cases[] = {
        {TextAnchor::UpperLeft, -200, 100},
        {TextAnchor::MiddleCenter, -w / 2, h / 2},
        {TextAnchor::LowerRight, 200 - w, -100 + h},
    };
    for (const auto& c : cases) {
        s.alignment = c.alignment;
        const TextLayoutResult r = TextLayout::Layout("Hi", s, box);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NEAR(r.lines[0].left, c.left, 1e-3f);
        EXPECT_NEAR(r.lines[0].baseline, c.top - Font::Default()->ascent() * 50, 1e-3f);
    }

    s.alignment = TextAnchor::UpperLeft;
    s.lineSpacing = 1.5f;
    // Spacing stretches the steps between lines but not the first line: three lines take h + 2 *
    // 1.5h = 4h.
    EXPECT_NEAR(TextLayout::Measure("a\nb\nc", s).y, h + 2 * 1.5f * h, 1e-3f);
    s.lineSpacing = 1.0f;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    // Two lines need 2h and fit into 2.5h; the third would need 3h and is cut off whole.
    const TextLayoutResult r = TextLayout::Layout("a\nb\nc", s, Rect{0, 0, 400, h * 2.5f});
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.glyphs.size(), 5u);  // every character is still laid out
    // The first two lines hold a, b and their newlines, which count as glyphs too; just the c is
    // hidden.
    EXPECT_EQ(r.visibleGlyphs, 4u);
}

TEST(UiTextLayout, RichTextPicksFontsAndColours) {
    TextSettings s = At(40);
    s.color = {1, 1, 1, 1};
    const TextLayoutResult r = TextLayout::Layout("a<b>m</b><color=#FF000080>c</color>", s, Rect{0, 0, 1000, 100});
    // Tags leave no glyphs behind, so a, m and c are at 0, 1 and 2.
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_EQ(r.glyphs[0].font, Font::Default());
    EXPECT_EQ(r.glyphs[1].font, Font::DefaultBold());
    EXPECT_EQ(r.glyphs[0].color, glm::vec4(1, 1, 1, 1));
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(r.glyphs[2].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_GT(TextLayout::Measure("<b>Wide</b>", s).x, TextLayout::Measure("Wide", s).x);
    s.richText = false;
    // With rich text off the tags are ordinary characters: 3 + 1 + 4 = 8 glyphs.
    EXPECT_EQ(TextLayout::Layout("<b>x</b>", s, Rect{0, 0, 1000, 100}).glyphs.size(), 8u);
    s.richText = true;
    s.fontStyle = FontStyle::Bold;
    // The style alone selects the bold face, with no tag in the text.
    EXPECT_EQ(TextLayout::Layout("x", s, Rect{0, 0, 1000, 100}).glyphs[0].font, Font::DefaultBold());
}

TEST(UiRichText, ParsesBoldAndColourTagsAndKeepsTheRestLiteral) {
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const struct {
        const char* markup;
        // The expected pieces in order. An empty optional means that no colour tag applies, which
        // differs from an explicit white.
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", false, std::nullopt}}},
        {"a<b>b</b>c", {{"a", false, std::nullopt}, {"b", true, std::nullopt}, {"c", false, std::nullopt}}},
        {"<color=#FF0000>red</color>!", {{"red", false, red}, {"!", false, std::nullopt}}},
        {"<color=#ff000080>x</color>", {{"x", false, glm::vec4(1, 0, 0, 128.0f / 255.0f)}}},
        {"<b><color=#0000FF>x</color>y</b>", {{"x", true, blue}, {"y", true, std::nullopt}}},
        {"<color=#F00>x</color>", {{"<color=#F00>x</color>", false, std::nullopt}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", false, std::nullopt}}},
        {"<i>x</i>", {{"<i>x</i>", false, std::nullopt}}},
        {"</b>x", {{"</b>x", false, std::nullopt}}},
        {"<b>open", {{"open", true, std::nullopt}}},
        {"1 < 2 > 0 <", {{"1 < 2 > 0 <", false, std::nullopt}}},
        {"", {}},
    };
    // Colours need six or eight hex digits; a malformed tag stays in the text along with its
    // closing tag, as does a closing tag that nothing opened. An unclosed bold tag is honoured up
    // to the end, and empty markup gives no runs at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.runs);
    }
    EXPECT_EQ(RichText::Strip("<b>x</b><color=#00FF00>2</color>"), "x2");
}

}  // namespace
