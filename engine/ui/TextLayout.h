#pragma once
// Lays out a text in a rectangle: rich-text runs, the regular and bold fonts, kerning, explicit and
// word wrapping (a word longer than the width is broken between letters), line spacing, the nine
// alignments and vertical truncation. Pure computation on font metrics: no GPU involved.
//
// Sizes: the font size is the em size in canvas units; a line is (ascent - descent + lineGap) x size
// high, and lines after the first are lineSpacing x that further down.
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class Font;

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;      // null: Font::Default()
    Font* boldFont = nullptr;  // null: Font::DefaultBold()
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    bool richText = true;
    glm::vec4 color{1.0f};
};

// One entry per visible code point (tags removed), newlines included, in text order.
struct LaidGlyph {
    const Font* font = nullptr;
    char32_t codepoint = 0;
    glm::vec2 origin{0.0f};  // pen position on the baseline, in the rectangle's space
    float advance = 0;
    glm::vec4 color{1.0f};
    int line = 0;
};

struct TextLine {
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float width = 0;     // without trailing spaces
    float baseline = 0;
    float left = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;      // lines cut by vertical truncation are not listed
    std::size_t visibleGlyphs = 0;    // glyphs of the listed lines
    float width = 0;                  // widest line
    float height = 0;                 // of all lines, truncated or not
    float lineHeight = 0;
};

class TextLayout {
public:
    static TextLayoutResult Layout(std::string_view text, const TextSettings& settings, const Rect& rect);
    // Size of the text wrapped at `wrapWidth` (infinity: no wrapping).
    static glm::vec2 Measure(std::string_view text, const TextSettings& settings,
                             float wrapWidth = std::numeric_limits<float>::infinity());
    // x of a caret before glyph `index` (index == glyph count: after the last one).
    static float CaretX(const TextLayoutResult& layout, std::size_t index, const Rect& rect, const TextSettings& settings);
};

}  // namespace engine::ui
