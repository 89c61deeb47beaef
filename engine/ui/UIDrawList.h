#pragma once
// What the UI hands to a renderer: per canvas, triangles in draw order, grouped into commands that
// share one texture. A renderer draws them without knowing any UI type:
//
//   for each UIDrawList (ascending sortingOrder, as UISystem::BuildDrawLists returns them):
//     orthographic projection x 0..screenSize.x, y 0..screenSize.y (pixels, origin bottom-left, y up)
//     no depth test, no face culling, blending src-alpha / one-minus-src-alpha (colours are not
//     premultiplied)
//     for each command in order: bind `texture`, draw `indexCount` indices from `firstIndex`
//       (an `opaque` command may be drawn without blending: every pixel it covers ends at alpha 1)
//       format RGBA8: fragment = texel * vertex colour
//       format R8:    fragment = vec4(vertex rgb, vertex alpha * texel.r)   (font atlases: coverage)
//
// Texture ids name images in UITextureRegistry (CPU pixels with a version, or an external handle of
// the renderer's own). Texture coordinates are GL style: (0,0) is the first stored pixel row, which is
// the bottom of the image, v grows upward. Linear filtering with mipmaps keeps small icons and text clean.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

using UITextureId = std::uint32_t;
inline constexpr UITextureId kNoTexture = 0;

enum class UITextureFormat : std::uint8_t { RGBA8, R8 };

struct UIVertex {
    glm::vec2 position{0.0f};  // screen pixels in a canvas list; local rect units in a graphic's mesh
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};     // straight (not premultiplied) alpha
};

struct UIDrawCommand {
    UITextureId texture = kNoTexture;
    UITextureFormat format = UITextureFormat::RGBA8;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Every fragment has alpha 1, whatever lies under it: what it covers cannot show through, so a
    // renderer may skip blending and leave out the 3D that it hides.
    bool opaque = false;
    // Whether `o` draws with the same state, so the two may be one command.
    bool DrawsLike(const UIDrawCommand& o) const { return texture == o.texture && format == o.format && opaque == o.opaque; }
};

// An opaque command smaller than this on screen is drawn blended with its neighbours: splitting the
// batch would cost more than it saves.
inline constexpr float kMinOpaquePixels = 128.0f * 128.0f;

class UIDrawList {
public:
    int sortingOrder = 0;
    std::string canvasName;
    glm::vec2 screenSize{0.0f};
    // Whether the list's pixels are the screen's at `screen`: a canvas laid out for another size is
    // mapped to it differently, so what it covers there is not known exactly.
    bool LaidOutFor(glm::vec2 screen) const { return screenSize.x <= 0 || screenSize.y <= 0 || screenSize == screen; }
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise on screen
    std::vector<UIDrawCommand> commands;

    void Clear();
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Building: triangles go to the current texture; a texture (or opaque) change starts a new command.
    void SetTexture(UITextureId texture, UITextureFormat format, bool opaque = false);
    std::uint32_t AddVertex(const UIVertex& v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    // Appends another list's triangles with positions mapped by `xform` (x, y of the result are kept)
    // and colours multiplied by `tint`, merging with the last command when the texture matches. A
    // tint below full alpha, or a mapped size under kMinOpaquePixels, makes an opaque command blended.
    // A plain command of that size whose texture coordinates lie in the white region joins a
    // neighbouring command of the white region's texture.
    void Append(const UIDrawList& local, const glm::mat4& xform, const glm::vec4& tint);

    // A region of a texture whose texels are all white (the sprite atlas's): a plain rectangle
    // sampling it draws its own colour, so small ones can share that texture's draw calls.
    static void SetWhiteRegion(UITextureId texture, UITextureFormat format, glm::vec2 uvMin, glm::vec2 uvMax);

private:
    UIDrawCommand& Current();
    bool m_lastIsSmallPlain = false;  // the last command holds only small plain triangles (Append)
};

}  // namespace engine::ui
