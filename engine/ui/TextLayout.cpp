/*
 * Turns a string into positioned glyphs in three steps: BuildItems flattens the rich-text runs
 * into one list of measured characters, BreakLines cuts that list into contiguous ranges, and
 * Layout places each range by the alignment. Measure stops after the second step and reports only
 * the size. Both take the same path, so a measured size agrees with the later layout for the same
 * settings and wrap width. Glyph indices are item indices, which CaretX relies on.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Tolerance so a width set to a text's own preferred width never wraps it.
constexpr float kFitSlack = 0.01f;

// One character left after parsing, with its advance and kerning already scaled by the font size.
struct Item {
    char32_t cp;
    const Font* font;
    glm::vec4 color;
    float advance;
    float kern;  // against the previous item, applied only inside a line
};

// Newline is not included: it forces a line end, so the callers test for it separately.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

std::vector<Item> BuildItems(std::string_view text, const TextSettings& s) {
    Font* regular = s.font ? s.font : Font::Default();
    // A custom font without a bold companion serves bold runs too; the default bold is used only
    // when neither font is set.
    Font* bold = s.boldFont ? s.boldFont : (s.font ? s.font : Font::DefaultBold());
    const bool baseBold = s.fontStyle == FontStyle::Bold;
    std::vector<TextRun> runs;
    if (s.richText) {
        runs = RichText::Parse(text);
    } else {
        runs.push_back(TextRun{std::string(text), false, std::nullopt});
    }
    std::vector<Item> items;
    items.reserve(text.size());
    for (const TextRun& run : runs) {
        const Font* f = (run.bold || baseBold) ? bold : regular;
        const glm::vec4 color = run.color.value_or(s.color);
        for (char32_t cp : Utf8::Decode(run.text)) {
            // Dropped entirely, so a CR LF pair makes one break and character indices do not count
            // the CR.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            Item it{cp, f, color, 0.0f, 0.0f};
            if (cp != '\n') {
                it.advance = f->Glyph(cp).advance * s.fontSize;
                // Kerning needs both characters in one font and on one line, so a font switch or a
                // newline leaves it at zero.
                if (!items.empty() && items.back().font == f && items.back().cp != '\n')
                    it.kern = f->Kerning(items.back().cp, cp) * s.fontSize;
            }
            items.push_back(it);
        }
    }
    return items;
}

// Consecutive ranges meet without gaps, so together they cover every item. The width leaves out
// trailing spaces that the range still contains.
struct LineRange {
    std::size_t begin, end;  // items [begin, end), the newline of a hard break included
    float width;
};

// Width of items [b, e) as laid on one line, trailing spaces and newlines excluded.
float RangeWidth(const std::vector<Item>& items, std::size_t b, std::size_t e) {
    while (e > b && (IsSpace(items[e - 1].cp) || items[e - 1].cp == '\n')) --e;
    float w = 0;
    // The first item's kerning refers to a character on the line before, so it is skipped, as
    // Layout does when placing glyphs.
    for (std::size_t i = b; i < e; ++i) w += items[i].advance + (i > b ? items[i].kern : 0.0f);
    return w;
}

// Greedy breaking: a word joins the current line if the whole line still fits. With letters 10
// wide, a space of 5 and a limit of 30, "aa bb" would need 45, so it becomes "aa " and "bb", each
// 20 wide.
std::vector<LineRange> BreakLines(const std::vector<Item>& items, float maxWidth) {
    std::vector<LineRange> lines;
    if (items.empty()) return lines;
    const bool wrap = std::isfinite(maxWidth);
    std::size_t lineBegin = 0;
    std::size_t i = 0;
    auto endLine = [&](std::size_t end) {
        lines.push_back({lineBegin, end, RangeWidth(items, lineBegin, end)});
        lineBegin = end;
    };
    while (i < items.size()) {
        const char32_t c = items[i].cp;
        if (c == '\n') {
            endLine(i + 1);
            ++i;
            continue;
        }
        if (IsSpace(c) || !wrap) {
            ++i;
            continue;
        }
        // A word: items [i, wordEnd).
        std::size_t wordEnd = i;
        while (wordEnd < items.size() && items[wordEnd].cp != '\n' && !IsSpace(items[wordEnd].cp)) ++wordEnd;
        if (RangeWidth(items, lineBegin, wordEnd) <= maxWidth + kFitSlack) {
            i = wordEnd;
            continue;
        }
        // A line holding only spaces has width 0 and is not ended here, which avoids a blank line
        // before a long word.
        if (i > lineBegin && RangeWidth(items, lineBegin, i) > 0) {
            // The spaces before the word stay at the end of the old line.
            endLine(i);
            if (RangeWidth(items, lineBegin, wordEnd) <= maxWidth + kFitSlack) {
                i = wordEnd;
                continue;
            }
        }
        // The word alone is too wide: break it between letters, at least one letter per line.
        std::size_t k = i + 1;
        while (k < wordEnd) {
            // Tests whether letter k still fits before moving past it. With letters 10 wide and a
            // limit of 25, "aaaa" breaks before the third letter, giving two lines of 20. The last
            // piece stays open so that following words can join it.
            if (RangeWidth(items, lineBegin, k + 1) > maxWidth + kFitSlack) {
                endLine(k);
            }
            ++k;
        }
        i = wordEnd;
    }
    // Text ending in a newline gets one more, empty line: "a" plus a newline yields two.
    if (lineBegin < items.size() || items.back().cp == '\n') endLine(items.size());
    return lines;
}

float LineHeight(const TextSettings& s) {
    const Font* f = s.font ? s.font : Font::Default();
    return f->lineHeight() * s.fontSize;
}

float BlockHeight(std::size_t lineCount, const TextSettings& s) {
    if (lineCount == 0) return 0;
    const float h = LineHeight(s);
    // Spacing scales only the steps between lines, not the first line: three lines of height 20 at
    // spacing 1.5 take 20 + 2 * 30 = 80.
    return h + static_cast<float>(lineCount - 1) * h * s.lineSpacing;
}

}  // namespace

glm::vec2 TextLayout::Measure(std::string_view text, const TextSettings& s, float wrapWidth) {
    const std::vector<Item> items = BuildItems(text, s);
    const std::vector<LineRange> lines = BreakLines(items, wrapWidth);
    float w = 0;
    for (const LineRange& l : lines) w = std::max(w, l.width);
    return {w, BlockHeight(lines.size(), s)};
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayoutResult out;
    const std::vector<Item> items = BuildItems(text, s);
    // A negative width is clamped to 0, which still wraps, with one letter per line.
    const float wrapWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rect.width, 0.0f)
                                                                             : std::numeric_limits<float>::infinity();
    const std::vector<LineRange> ranges = BreakLines(items, wrapWidth);
    const Font* f = s.font ? s.font : Font::Default();
    out.lineHeight = LineHeight(s);
    out.height = BlockHeight(ranges.size(), s);
    const float step = out.lineHeight * s.lineSpacing;

    std::size_t shown = ranges.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        while (shown < ranges.size() && BlockHeight(shown + 1, s) <= rect.height + kFitSlack) ++shown;
    }
    const float blockHeight = BlockHeight(shown, s);
    const glm::vec2 frac = AnchorFraction(s.alignment);
    // Only the shown lines are aligned. A block of 40 in a height of 100 with frac.y 0.5 starts 30
    // below the top; a block of 140 starts 20 above it, overflowing both ends equally.
    const float top = rect.yMax() - (rect.height - blockHeight) * (1.0f - frac.y);

    out.glyphs.reserve(items.size());
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const LineRange& r = ranges[li];
        TextLine line;
        line.firstGlyph = out.glyphs.size();
        line.glyphCount = r.end - r.begin;
        line.width = r.width;
        line.left = rect.x + (rect.width - r.width) * frac.x;
        // The base font's ascent is used for every line, so bold and regular runs share a
        // baseline.
        line.baseline = top - f->ascent() * s.fontSize - static_cast<float>(li) * step;
        float x = line.left;
        for (std::size_t i = r.begin; i < r.end; ++i) {
            const Item& it = items[i];
            if (i > r.begin) x += it.kern;
            // Truncated lines get glyphs too, so caret indices stay valid; visibleGlyphs marks
            // where drawing stops.
            out.glyphs.push_back(LaidGlyph{it.font, it.cp, {x, line.baseline}, it.advance, it.color, static_cast<int>(li)});
            x += it.advance;
        }
        if (li < shown) {
            out.lines.push_back(line);
            out.visibleGlyphs = out.glyphs.size();
            out.width = std::max(out.width, line.width);
        }
    }
    return out;
}

float TextLayout::CaretX(const TextLayoutResult& layout, std::size_t index, const Rect& rect, const TextSettings& s) {
    // With no glyphs the caret sits where the alignment would start an empty line: the left edge,
    // middle or right edge.
    if (layout.glyphs.empty()) return rect.x + rect.width * AnchorFraction(s.alignment).x;
    if (index < layout.glyphs.size()) return layout.glyphs[index].origin.x;
    // An index at or past the end gives the far side of the last glyph.
    const LaidGlyph& last = layout.glyphs.back();
    return last.origin.x + last.advance;
}

}  // namespace engine::ui
