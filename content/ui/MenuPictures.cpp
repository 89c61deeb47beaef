/*
 * Paints the menu's small pictures on the CPU and registers them as RGBA8 textures wrapped in
 * sprites. A picture is a function from a pixel position to a colour, which Paint runs once per
 * pixel; its shapes are signed distances turned into opacity and laid over one another in order.
 * The finished lists are function-local statics, so whichever thread asks first does the painting
 * and a second one waits for it. PaintAhead just makes a worker thread ask early.
 */
#include "content/ui/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UITextureRegistry.h"

namespace Quillo::Content::MenuPictures {

namespace {

using engine::ui::Sprite;
using engine::ui::SpritePtr;

// Signed distance to a rounded box centred at the origin (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    // The box shrinks by the radius, so q is measured from the centre of the corner's arc. With
    // half (80, 60) and radius 22, the point (80, 0) gives q = (22, -38) and a distance of 22 + 0
    // - 22 = 0, on the edge; the centre gives -60, the way to the nearest side.
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Turns a distance in pixels into opacity over a ramp one pixel wide: 0.5 inside gives 1, the edge
// itself 0.5, and 0.5 outside 0. This is what smooths the shapes' edges.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Paints a w x h picture; `paint` gets the pixel centre with y up from the bottom and returns RGBA.
SpritePtr Paint(const std::string& name, int w, int h, glm::vec4 border,
                const std::function<glm::vec4(glm::vec2)>& paint) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The clamp has to come before the conversion to bytes, since a value outside 0..1
            // would not fit in one.
            const glm::vec4 c = glm::clamp(paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            for (int k = 0; k < 4; ++k) pixels[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    // The pixel buffer is given up here, so nothing after this line may read it. When PaintAhead
    // comes first, this registration runs on its worker thread.
    sprite->texture = engine::ui::UITextureRegistry::Register(name, engine::ui::UITextureFormat::RGBA8, w, h, std::move(pixels));
    sprite->size = {static_cast<float>(w), static_cast<float>(h)};
    sprite->border = border;
    return sprite;
}

// Alpha stays that of the picture below, so the rounded mask set with the sky survives the layers
// painted after it.
glm::vec4 Over(glm::vec4 under, glm::vec3 colour, float alpha) { return {glm::mix(glm::vec3(under), colour, alpha), under.a}; }

constexpr int kPreviewW = 160, kPreviewH = 120;
constexpr float kPreviewCorner = 22.0f;

float PreviewMask(glm::vec2 p) {
    const glm::vec2 half(kPreviewW * 0.5f, kPreviewH * 0.5f);
    return Coverage(RoundedBox(p - half, half, kPreviewCorner));
}

// The city: a warm evening sky, a row of towers with lit windows and the road in front.
glm::vec4 City(glm::vec2 p) {
    const float t = p.y / kPreviewH;
    glm::vec4 c(glm::mix(glm::vec3(1.0f, 0.72f, 0.50f), glm::vec3(0.45f, 0.62f, 0.95f), t), PreviewMask(p));
    c = Over(c, {1.0f, 0.92f, 0.60f}, Coverage(glm::length(p - glm::vec2(118, 84)) - 13.0f));
    struct Tower {
        float x, w, top;
        glm::vec3 colour;
    };
    // Left edge, width and top in pixels; the bases all stand at y = 28, the upper edge of the
    // road. Neighbours may overlap (8 + 26 = 34 reaches past 30), and the later tower covers the
    // earlier.
    const Tower towers[] = {{8, 26, 78, {0.36f, 0.40f, 0.60f}},  {30, 22, 60, {0.50f, 0.46f, 0.66f}},
                            {50, 30, 92, {0.30f, 0.34f, 0.52f}}, {80, 24, 70, {0.44f, 0.50f, 0.70f}},
                            {102, 30, 56, {0.34f, 0.38f, 0.58f}}, {128, 26, 82, {0.40f, 0.42f, 0.62f}}};
    for (const Tower& tower : towers) {
        // The first tower (x 8, width 26, top 78) gets half (13, 25) and centre (21, 53), so it
        // spans y from 28 to 78.
        const glm::vec2 half(tower.w * 0.5f, (tower.top - 28.0f) * 0.5f);
        const glm::vec2 centre(tower.x + half.x, 28.0f + half.y);
        const float inside = Coverage(RoundedBox(p - centre, half, 3.0f));
        c = Over(c, tower.colour, inside);
        // Windows on a grid inside the tower.
        const glm::vec2 cell = glm::mod(p - glm::vec2(tower.x, 28.0f), glm::vec2(8.0f, 10.0f));
        // Pixel centres lie at .5, so a window is 3 pixels wide (3.5 to 5.5) and 4 high (4.5 to
        // 7.5) in its 8 x 10 cell. The last three tests keep windows off the roof and the side
        // walls.
        const bool window = cell.x > 3 && cell.x < 6.5f && cell.y > 4 && cell.y < 8 && p.y < tower.top - 5 &&
                            p.x > tower.x + 2 && p.x < tower.x + tower.w - 2;
        if (window) c = Over(c, {1.0f, 0.88f, 0.45f}, inside * 0.9f);
    }
    if (p.y < 28) c = Over(c, {0.28f, 0.29f, 0.33f}, 1.0f);
    if (p.y > 12 && p.y < 16 && std::fmod(p.x, 24.0f) < 12.0f) c = Over(c, {0.96f, 0.96f, 0.90f}, 1.0f);
    return c;
}

// The sea: a bright sky, a palm island and the calm water around it.
glm::vec4 Water(glm::vec2 p) {
    const float t = p.y / kPreviewH;
    glm::vec4 c(glm::mix(glm::vec3(0.70f, 0.92f, 1.0f), glm::vec3(0.30f, 0.62f, 0.98f), t), PreviewMask(p));
    c = Over(c, {1.0f, 0.97f, 0.78f}, Coverage(glm::length(p - glm::vec2(36, 90)) - 12.0f));
    if (p.y < 46) {
        const float wave = 0.5f + 0.5f * std::sin(p.x * 0.35f + p.y * 0.9f);
        c = Over(c, glm::mix(glm::vec3(0.05f, 0.45f, 0.72f), glm::vec3(0.12f, 0.62f, 0.86f), wave * (p.y / 46.0f)), 1.0f);
    }
    // The island, its palm trunk and leaves.
    c = Over(c, {0.98f, 0.85f, 0.55f}, Coverage(RoundedBox(p - glm::vec2(98, 44), {30, 7}, 7)));
    // The trunk leans: its middle is at x = 96 for y = 48 and about 104.4 for y = 86, close to the
    // leaves' root at (105, 88). Taking 2.5 off makes it about 5 pixels wide.
    const float trunk = std::abs(p.x - (96.0f + (p.y - 48.0f) * 0.22f)) - 2.5f;
    if (p.y > 46 && p.y < 86) c = Over(c, {0.55f, 0.36f, 0.20f}, Coverage(trunk));
    for (float angle : {20.0f, 70.0f, 120.0f, 160.0f, -20.0f}) {
        const float a = glm::radians(angle);
        const glm::vec2 dir(std::cos(a), std::sin(a) * 0.55f);
        const glm::vec2 tip = glm::vec2(105, 88) + dir * 24.0f;
        const glm::vec2 pa = p - glm::vec2(105, 88), ba = tip - glm::vec2(105, 88);
        // h runs from 0 at the leaf's root to 1 at its tip, and the leaf's half-width shrinks with
        // it from 5 to 2 pixels.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        c = Over(c, {0.16f, 0.62f, 0.30f}, Coverage(glm::length(pa - ba * h) - 5.0f * (1.0f - 0.6f * h)));
    }
    return c;
}

constexpr int kStrokeSize = 96;
constexpr float kStrokeCorner = 30.0f;

// An outline of the given thickness along a rounded square, nine-sliced so it fits any cell.
SpritePtr Stroke(const std::string& name, float thickness) {
    const float half = kStrokeSize * 0.5f;
    // The 36-pixel border must hold the whole corner arc (radius 30 plus the 1-pixel inset), or
    // stretching the slices would bend it.
    return Paint(name, kStrokeSize, kStrokeSize, glm::vec4(36.0f), [half, thickness](glm::vec2 p) {
        const float d = RoundedBox(p - glm::vec2(half), glm::vec2(half - 1.0f), kStrokeCorner);
        // Opaque where d lies between -thickness and 0, so the line grows inwards. At thickness 8,
        // d = -4 gives full opacity, while d = 0 and d = -8 give half.
        return glm::vec4(1.0f, 1.0f, 1.0f, Coverage(std::abs(d + thickness * 0.5f) - thickness * 0.5f));
    });
}

}  // namespace

const std::vector<SpritePtr>& WorldPreviews() {
    static const std::vector<SpritePtr> pictures{Paint("world_city", kPreviewW, kPreviewH, glm::vec4(0.0f), City),
                                                 Paint("world_water", kPreviewW, kPreviewH, glm::vec4(0.0f), Water)};
    return pictures;
}

const std::vector<SpritePtr>& CellStrokes() {
    static const std::vector<SpritePtr> strokes{Stroke("cell_stroke", 8.0f), Stroke("cell_stroke_bonus", 16.0f)};
    return strokes;
}

void PaintAhead() {
    // The future is static because the destructor of one made by std::async waits for its task: a
    // local one would block the caller until the painting ended. It also makes later calls start
    // nothing new.
    static std::future<void> painting = std::async(std::launch::async, [] {
        WorldPreviews();
        CellStrokes();
    });
}

}  // namespace Quillo::Content::MenuPictures
