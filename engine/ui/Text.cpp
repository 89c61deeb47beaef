/*
 * Holds a string with its settings and turns them into glyph quads through TextLayout. Setters end
 * in Changed(), which drops the cached measurements and layout and marks the vertices dirty; the
 * getters then recompute on demand. layout(), CaretX() and PopulateMesh() share one cached layout,
 * kept with the rectangle it was made for.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::Changed() {
    m_layoutValid = false;
    m_prefWidthValid = false;
    // Matches neither infinity nor a non-negative width, so the next preferredHeight() measures
    // again.
    m_prefHeightWidth = -1;
    SetVerticesDirty();
}

void Text::SetText(std::string_view text) {
    if (text == m_text) return;
    m_text = std::string(text);
    Changed();
}
void Text::SetFont(Font* f) {
    m_settings.font = f;
    Changed();
}
void Text::SetFontSize(float size) {
    if (size == m_settings.fontSize) return;
    // Zero, a negative size or NaN keeps the current size, though the caches are still dropped.
    m_settings.fontSize = size > 0 ? size : m_settings.fontSize;
    Changed();
}
void Text::SetFontStyle(FontStyle s) {
    m_settings.fontStyle = s;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    m_settings.alignment = a;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    m_settings.horizontalOverflow = m;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    m_settings.verticalOverflow = m;
    Changed();
}
void Text::SetLineSpacing(float s) {
    m_settings.lineSpacing = s;
    Changed();
}
void Text::SetSupportRichText(bool v) {
    m_settings.richText = v;
    Changed();
}

TextSettings Text::Settings() const {
    TextSettings s = m_settings;
    // The colour is kept outside m_settings. Measuring can pass m_settings directly because sizes
    // do not depend on it.
    s.color = color();
    return s;
}

float Text::preferredWidth() const {
    if (!m_prefWidthValid) {
        m_prefWidth = TextLayout::Measure(m_text, m_settings).x;
        m_prefWidthValid = true;
    }
    return m_prefWidth;
}

float Text::preferredHeight() const {
    const float width = m_settings.horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform()->rect().width
                                                                                  : std::numeric_limits<float>::infinity();
    // Infinity equals itself, so the unwrapped height is cached as well.
    if (m_prefHeightWidth != width) {
        m_prefHeight = TextLayout::Measure(m_text, m_settings, width).y;
        m_prefHeightWidth = width;
    }
    return m_prefHeight;
}

const TextLayoutResult& Text::layout() {
    const Rect r = rectTransform()->rect();
    if (!m_layoutValid || !(r == m_layoutRect)) {
        m_layout = TextLayout::Layout(m_text, Settings(), r);
        m_layoutRect = r;
        m_layoutValid = true;
    }
    return m_layout;
}

// m_layoutRect goes by reference, so CaretX reads the rectangle layout() has just refreshed,
// whichever argument is evaluated first.
float Text::CaretX(std::size_t index) { return TextLayout::CaretX(layout(), index, m_layoutRect, m_settings); }

void Text::PopulateMesh(UIDrawList& mesh, const Rect& rect) {
    // Lay out afresh: glyph colours come from the layout, and a colour change lands here.
    const TextSettings s = Settings();
    m_layout = TextLayout::Layout(m_text, s, rect);
    m_layoutRect = rect;
    m_layoutValid = true;
    const float size = s.fontSize;
    for (std::size_t i = 0; i < m_layout.visibleGlyphs; ++i) {
        const LaidGlyph& g = m_layout.glyphs[i];
        // Newlines stay in the list to keep glyph indices in step with the characters, but draw
        // nothing.
        if (!g.font || g.codepoint == '\n') continue;
        const GlyphInfo& info = g.font->Glyph(g.codepoint);
        if (!info.visible || g.font->atlas() == kNoTexture) continue;
        // Set per glyph, since bold and regular runs can come from different atlases.
        mesh.SetTexture(g.font->atlas(), UITextureFormat::R8);
        const Rect q = Rect::MinMax(g.origin + info.quadMin * size, g.origin + info.quadMax * size);
        AddRectQuad(mesh, q, info.uv, g.color);
    }
}

}  // namespace engine::ui
