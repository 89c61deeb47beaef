#pragma once
// A TrueType font baked into an R8 atlas at one large size, with metrics in em units (multiply by a
// font size to get canvas units). Measuring needs only the metrics, so it works without a GPU.
// The default fonts come from fontconfig ("DejaVu Sans", "DejaVu Sans:bold"); when no file can be
// found the font falls back to fixed metrics and draws nothing, so layout still works.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

struct GlyphInfo {
    float advance = 0;          // em
    glm::vec2 quadMin{0.0f};    // glyph box relative to the pen on the baseline, em, y up
    glm::vec2 quadMax{0.0f};
    Rect uv;                    // in the atlas
    bool visible = false;       // has pixels (false for spaces)
};

class Font {
public:
    // Pixel em size of the bake: text up to about this size stays sharp.
    static constexpr int kBakeSize = 64;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Shared fonts, loaded at first use; never null.
    static Font* Default();
    static Font* DefaultBold();  // Default() when no bold face is installed
    // Starts finding and baking both default faces, and drawing the sprite atlas, on worker
    // threads, so the first frames do not wait for them; the calls above then wait if needed.
    static void PreloadDefaults();
    // Path of the best fontconfig match for a pattern such as "DejaVu Sans:bold"; empty when none.
    static std::string FindFontFile(std::string_view pattern);
    static std::unique_ptr<Font> LoadFromFile(const std::string& path);
    static std::unique_ptr<Font> CreateFallback();

    const std::string& name() const { return m_name; }
    bool loaded() const { return m_loaded; }
    UITextureId atlas() const { return m_atlas; }
    float ascent() const { return m_ascent; }    // em, positive
    float descent() const { return m_descent; }  // em, negative
    float lineGap() const { return m_lineGap; }
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    // The glyph of a code point, or of '?' when the font lacks it.
    const GlyphInfo& Glyph(char32_t cp) const;
    bool HasGlyph(char32_t cp) const { return m_glyphs.count(cp) != 0; }
    float Kerning(char32_t left, char32_t right) const;  // em

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    bool m_loaded = false;
    UITextureId m_atlas = kNoTexture;
    float m_ascent = 0.8f, m_descent = -0.2f, m_lineGap = 0.0f;
    std::unordered_map<char32_t, GlyphInfo> m_glyphs;
    GlyphInfo m_missing;
    mutable std::unordered_map<std::uint64_t, float> m_kernCache;
};

}  // namespace engine::ui
