/*
 * Turns a string into one mesh of glyph quads and keeps it until an input changes. BuildMesh
 * compares the fields with the values saved at the last build; on a difference it splits the text
 * into lines, measures them in em, then places quads line by line from the anchor. Layout stays in
 * em and is scaled to local units as vertices are written.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/InstanceList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {

TextMesh::TextMesh() { InstanceList<TextMesh>::Add(this); }
TextMesh::~TextMesh() { InstanceList<TextMesh>::Remove(this); }

const std::vector<TextMesh*>& TextMesh::all() { return InstanceList<TextMesh>::all(); }

ui::Font* TextMesh::renderFont() const { return font ? font : ui::Font::Default(); }

const MaterialPtr& TextMesh::renderMaterial() {
    if (material) return material;
    if (!m_defaultMaterial) m_defaultMaterial = std::make_shared<Material>(Shaders::Text, "Default-Text");
    return m_defaultMaterial;
}

std::shared_ptr<const Mesh> TextMesh::BuildMesh() {
    ui::Font* f = renderFont();
    if (m_mesh && text == m_builtText && characterSize == m_builtCharSize && fontSize == m_builtFontSize &&
        color == m_builtColor && anchor == m_builtAnchor && alignment == m_builtAlignment && lineSpacing == m_builtSpacing &&
        f == m_builtFont) {
        return m_mesh;
    }
    m_builtText = text;
    m_builtCharSize = characterSize;
    m_builtFontSize = fontSize;
    m_builtColor = color;
    m_builtAnchor = anchor;
    m_builtAlignment = alignment;
    m_builtSpacing = lineSpacing;
    m_builtFont = f;
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
        m_mesh->name = "TextMesh";
    }
    Mesh& m = *m_mesh;
    // The same Mesh object is refilled, so a pointer from an earlier call shows the new text too.
    m.Clear();

    // Lines and their widths in em.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t cp : ui::Utf8::Decode(text)) {
        if (cp == U'\n') lines.emplace_back();
        else if (cp != U'\r') lines.back().push_back(cp);
    }
    std::vector<float> widths;
    float blockW = 0;
    for (auto& line : lines) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            w += f->Glyph(line[i]).advance;
            if (i + 1 < line.size()) w += f->Kerning(line[i], line[i + 1]);
        }
        widths.push_back(w);
        blockW = std::max(blockW, w);
    }
    const float lineH = f->lineHeight() * lineSpacing;
    // The step between lines counts once less than there are lines: with ascent 0.8, descent -0.2,
    // lineH 1.2 and 3 lines, the height is 1.0 + 2.4 = 3.4 em.
    const float blockH = f->ascent() - f->descent() + lineH * static_cast<float>(lines.size() - 1);
    // A fontSize of 0 or less counts as 10: characterSize 0.5 then gives 0.5 units per em, and 1.0
    // with fontSize 20.
    const float em = characterSize * static_cast<float>(fontSize > 0 ? fontSize : 10) / 10.0f;
    m_size = glm::vec2(blockW, blockH) * em;

    const glm::vec2 frac = ui::AnchorFraction(anchor);
    // The anchor point lands on the local origin: frac (0.5, 0.5) puts left at minus half the
    // width and top at half the height.
    const float left = -frac.x * blockW;
    const float top = (1.0f - frac.y) * blockH;
    const float align = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? 0.5f : 1.0f;
    std::vector<std::uint32_t> idx;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float penX = left + align * (blockW - widths[li]);
        const float baseline = top - f->ascent() - lineH * static_cast<float>(li);
        const auto& line = lines[li];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const ui::GlyphInfo& g = f->Glyph(line[i]);
            if (g.visible) {
                const glm::vec2 lo = glm::vec2(penX, baseline) + g.quadMin;
                const glm::vec2 hi = glm::vec2(penX, baseline) + g.quadMax;
                const auto b = static_cast<std::uint32_t>(m.vertices.size());
                m.vertices.insert(m.vertices.end(), {glm::vec3(lo.x, lo.y, 0) * em, glm::vec3(lo.x, hi.y, 0) * em,
                                                     glm::vec3(hi.x, hi.y, 0) * em, glm::vec3(hi.x, lo.y, 0) * em});
                m.uv.insert(m.uv.end(), {glm::vec2(g.uv.xMin(), g.uv.yMin()), glm::vec2(g.uv.xMin(), g.uv.yMax()),
                                         glm::vec2(g.uv.xMax(), g.uv.yMax()), glm::vec2(g.uv.xMax(), g.uv.yMin())});
                for (int k = 0; k < 4; ++k) {
                    m.normals.push_back(glm::vec3(0, 0, -1));
                    m.colors.push_back(color);
                }
                // Clockwise seen from -Z, where a camera looking along +Z stands.
                idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            // The pen moves for invisible glyphs as well, by the same advance and kerning as in
            // the width pass, so lines end where they were measured.
            penX += g.advance;
            if (i + 1 < line.size()) penX += f->Kerning(line[i], line[i + 1]);
        }
    }
    m.SetTriangles(std::move(idx));
    m.RecalculateBounds();
    return m_mesh;
}

}  // namespace engine
