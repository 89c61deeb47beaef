#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::ui {

namespace {

// Signed distances (negative inside) in the shape's own units.
float Circle(glm::vec2 p, float r) { return glm::length(p) - r; }

float Box(glm::vec2 p, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

glm::vec2 Rotate(glm::vec2 p, float degrees) {
    const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// Icons are drawn in a -1..1 square, y up.
using Shape = std::function<float(glm::vec2)>;

float Star(glm::vec2 p) {
    static const std::vector<glm::vec2> pts = [] {
        std::vector<glm::vec2> v;
        for (int i = 0; i < 10; ++i) {
            const float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
            const float r = (i % 2 == 0) ? 0.97f : 0.40f;
            v.emplace_back(r * std::cos(a), r * std::sin(a) - 0.09f);
        }
        return v;
    }();
    return Polygon(p, pts);
}

float Key(glm::vec2 p) {
    p = Rotate(p, -35.0f);
    const glm::vec2 bow = p - glm::vec2(-0.5f, 0.0f);
    float d = Subtract(Circle(bow, 0.4f), Circle(bow, 0.17f));
    d = Union(d, Box(p - glm::vec2(0.3f, 0.0f), {0.5f, 0.12f}, 0.03f));
    d = Union(d, Box(p - glm::vec2(0.58f, -0.2f), {0.08f, 0.14f}, 0.03f));
    d = Union(d, Box(p - glm::vec2(0.84f, -0.22f), {0.08f, 0.16f}, 0.03f));
    return d;
}

float Coin(glm::vec2 p) {
    const float r = glm::length(p);
    float d = Subtract(r - 0.94f, std::abs(r - 0.74f) - 0.045f);
    // A raised bar in the middle reads as a coin face even when tiny.
    d = Subtract(d, Subtract(Box(p, {0.34f, 0.5f}, 0.1f), Box(p, {0.2f, 0.36f}, 0.04f)));
    return d;
}

float Chest(glm::vec2 p) {
    const float body = Box(p - glm::vec2(0.0f, -0.34f), {0.88f, 0.46f}, 0.08f);
    const float lid = Box(p - glm::vec2(0.0f, 0.44f), {0.88f, 0.26f}, 0.22f);
    float d = Union(body, lid);
    d = Subtract(d, Box(p - glm::vec2(0.0f, -0.16f), {0.11f, 0.16f}, 0.04f));
    return d;
}

float Gear(glm::vec2 p) {
    float d = Circle(p, 0.64f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec2 q = Rotate(p, -45.0f * static_cast<float>(k));
        d = Union(d, Box(q - glm::vec2(0.0f, 0.78f), {0.15f, 0.19f}, 0.05f));
    }
    return Subtract(d, Circle(p, 0.26f));
}

float Home(glm::vec2 p) {
    static const std::vector<glm::vec2> roof{{-0.97f, 0.02f}, {0.97f, 0.02f}, {0.0f, 0.92f}};
    float d = Union(Polygon(p, roof), Box(p - glm::vec2(0.0f, -0.44f), {0.66f, 0.5f}));
    d = Union(d, Box(p - glm::vec2(0.52f, 0.58f), {0.1f, 0.24f}));
    d = Subtract(d, Box(p - glm::vec2(0.0f, -0.66f), {0.17f, 0.32f}, 0.03f));
    return d;
}

float Lock(glm::vec2 p) {
    float d = Box(p - glm::vec2(0.0f, -0.36f), {0.72f, 0.56f}, 0.12f);
    // The shackle's upper half ring, with round ends so the distance stays continuous.
    const glm::vec2 q = p - glm::vec2(0.0f, 0.3f);
    const float arc = q.y >= 0.0f ? std::abs(glm::length(q) - 0.42f) - 0.11f
                                  : glm::length(glm::vec2(std::abs(q.x) - 0.42f, q.y)) - 0.11f;
    d = Union(d, arc);
    d = Union(d, Segment(p, {-0.42f, 0.3f}, {-0.42f, 0.0f}, 0.11f));
    d = Union(d, Segment(p, {0.42f, 0.3f}, {0.42f, 0.0f}, 0.11f));
    const float hole = Union(Circle(p - glm::vec2(0.0f, -0.26f), 0.13f), Box(p - glm::vec2(0.0f, -0.48f), {0.055f, 0.18f}));
    return Subtract(d, hole);
}

float Arrow(glm::vec2 p) {
    static const std::vector<glm::vec2> pts{{-0.92f, -0.22f}, {0.08f, -0.22f}, {0.08f, -0.64f}, {0.95f, 0.0f},
                                           {0.08f, 0.64f},   {0.08f, 0.22f},  {-0.92f, 0.22f}};
    return Polygon(p, pts);
}

float Tick(glm::vec2 p) {
    return Union(Segment(p, {-0.72f, 0.02f}, {-0.22f, -0.5f}, 0.15f), Segment(p, {-0.22f, -0.5f}, {0.76f, 0.58f}, 0.15f));
}

float Cross(glm::vec2 p) {
    return Union(Segment(p, {-0.66f, -0.66f}, {0.66f, 0.66f}, 0.16f), Segment(p, {-0.66f, 0.66f}, {0.66f, -0.66f}, 0.16f));
}

struct Raster {
    std::string name;
    int size;
    glm::vec4 border{0.0f};
    std::vector<std::uint8_t> alpha;  // size*size, rows bottom first
};

std::uint8_t Coverage(float dPixels) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(0.5f - dPixels) * 255.0f)); }

// Coverage from the signed distance at each pixel centre, measured in pixels: a one-pixel ramp.
// The shapes' distances change at most one unit per unit moved, so a block whose centre is far
// enough from the edge is wholly inside or outside and needs no per-pixel work.
Raster RasterIcon(std::string name, int size, const Shape& shape) {
    Raster r{std::move(name), size, glm::vec4(0.0f), std::vector<std::uint8_t>(static_cast<std::size_t>(size * size))};
    const float half = static_cast<float>(size) * 0.5f;
    auto distancePixels = [&](float px, float py) { return shape(glm::vec2((px - half) / half, (py - half) / half)) * half; };
    constexpr int kBlock = 8;
    const float reach = 0.5f + static_cast<float>(kBlock) * 0.7072f;
    for (int by = 0; by < size; by += kBlock) {
        for (int bx = 0; bx < size; bx += kBlock) {
            const int ex = std::min(bx + kBlock, size), ey = std::min(by + kBlock, size);
            const float dc = distancePixels(static_cast<float>(bx + ex) * 0.5f, static_cast<float>(by + ey) * 0.5f);
            const bool uniform = std::abs(dc) > reach;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    const float d = uniform ? dc : distancePixels(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    r.alpha[static_cast<std::size_t>(y * size + x)] = Coverage(d);
                }
            }
        }
    }
    return r;
}

// A filled rounded square, or with `stroke` > 0 only its outline of that width (inside the edge).
Raster RasterRoundedRect(std::string name, int size, float radius, float border, float stroke = 0.0f) {
    Raster r{std::move(name), size, glm::vec4(border), std::vector<std::uint8_t>(static_cast<std::size_t>(size * size))};
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            float d = Box(p, glm::vec2(half), radius);
            if (stroke > 0.0f) d = std::abs(d + stroke * 0.5f) - stroke * 0.5f;
            r.alpha[static_cast<std::size_t>(y * size + x)] = Coverage(d);
        }
    }
    return r;
}

// The one coverage of the raster's texels in columns x0..x1 and rows y0..y1 (ends excluded), with
// a texel of margin for bilinear filtering, or -1 when it varies. Beyond the raster's edge the
// atlas repeats the edge texels.
float UniformCoverage(const Raster& r, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(r.size, x1 + 1);
    y1 = std::min(r.size, y1 + 1);
    if (x0 >= x1 || y0 >= y1) return -1.0f;
    const std::uint8_t first = r.alpha[static_cast<std::size_t>(y0 * r.size + x0)];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (r.alpha[static_cast<std::size_t>(y * r.size + x)] != first) return -1.0f;
        }
    }
    return static_cast<float>(first) / 255.0f;
}

// The 9-slice cells of a bordered raster that read one coverage: the centre, and the edges
// (left, bottom, right, top).
struct SliceCoverage {
    float centre = -1.0f;
    glm::vec4 edges{-1.0f};
};

// The largest square about a borderless raster's middle whose texels, with a texel of margin,
// read one coverage; none when it is too small to be worth its own rectangle.
struct InnerSquare {
    int lo = 0, hi = 0;  // texels lo..hi (end excluded) in x and y
    float coverage = -1.0f;
};

InnerSquare UniformInnerSquare(const Raster& r) {
    InnerSquare out;
    if (r.border != glm::vec4(0.0f) || r.size < 32 || r.size % 2 != 0) return out;
    const int c = r.size / 2;
    const std::uint8_t v = r.alpha[static_cast<std::size_t>(c * r.size + c)];
    const auto at = [&](int x, int y) { return r.alpha[static_cast<std::size_t>(y * r.size + x)]; };
    // Grow the square with its margin one ring at a time while every new texel matches.
    int m = 0;  // the margin square is c-m..c+m (end excluded)
    while (m < c) {
        const int lo = c - m - 1, hi = c + m;  // the ring's texels, ends included
        bool same = true;
        for (int k = lo; k <= hi && same; ++k) same = at(k, lo) == v && at(k, hi) == v && at(lo, k) == v && at(hi, k) == v;
        if (!same) break;
        ++m;
    }
    const int half = m - 1;  // one texel of margin inside the uniform square
    if (half * 2 < r.size / 4) return out;
    out.lo = c - half;
    out.hi = c + half;
    out.coverage = static_cast<float>(v) / 255.0f;
    return out;
}

SliceCoverage UniformCells(const Raster& r) {
    SliceCoverage out;
    if (r.border == glm::vec4(0.0f)) return out;
    const int l = static_cast<int>(r.border.x), b = static_cast<int>(r.border.y);
    const int rx = r.size - static_cast<int>(r.border.z), ty = r.size - static_cast<int>(r.border.w);
    out.centre = UniformCoverage(r, l, b, rx, ty);
    out.edges = {UniformCoverage(r, 0, b, l, ty), UniformCoverage(r, l, 0, rx, b), UniformCoverage(r, rx, b, r.size, ty),
                 UniformCoverage(r, l, ty, rx, r.size)};
    return out;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary lib;
    return lib;
}

SpriteLibrary::SpriteLibrary() {
    std::vector<Raster> rasters;
    {
        Raster white{"white", 8, glm::vec4(0.0f), std::vector<std::uint8_t>(64, 255)};
        rasters.push_back(std::move(white));
    }
    rasters.push_back(RasterRoundedRect("rounded_rect", 128, 40.0f, 48.0f));
    rasters.push_back(RasterRoundedRect("rounded_frame", 128, 40.0f, 48.0f, 12.0f));
    const int icon = 256;
    rasters.push_back(RasterIcon("circle", icon, [](glm::vec2 p) { return Circle(p, 0.94f); }));
    rasters.push_back(RasterIcon("ring", icon, [](glm::vec2 p) { return std::abs(glm::length(p) - 0.8f) - 0.14f; }));
    rasters.push_back(RasterIcon("star", icon, Star));
    rasters.push_back(RasterIcon("key", icon, Key));
    rasters.push_back(RasterIcon("coin", icon, Coin));
    rasters.push_back(RasterIcon("chest", icon, Chest));
    rasters.push_back(RasterIcon("gear", icon, Gear));
    rasters.push_back(RasterIcon("home", icon, Home));
    rasters.push_back(RasterIcon("lock", icon, Lock));
    rasters.push_back(RasterIcon("arrow", icon, Arrow));
    rasters.push_back(RasterIcon("tick", icon, Tick));
    rasters.push_back(RasterIcon("cross", icon, Cross));

    // Shelf packing, tallest first. Each cell is padded and its edge pixels are repeated into the
    // padding so bilinear sampling at a sprite's edge never mixes in a neighbour.
    const int pad = 3, atlasWidth = 2048;
    std::vector<std::size_t> order(rasters.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rasters[a].size > rasters[b].size; });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(rasters.size());
    int penX = 0, penY = 0, shelf = 0;
    for (std::size_t i : order) {
        const int cell = rasters[i].size + 2 * pad;
        if (penX + cell > atlasWidth) {
            penX = 0;
            penY += shelf;
            shelf = 0;
        }
        places[i] = {penX + pad, penY + pad};
        penX += cell;
        shelf = std::max(shelf, cell);
    }
    const int atlasHeight = (penY + shelf + 3) / 4 * 4;
    // Every sprite is white coverage, so the atlas holds coverage alone (a quarter of RGBA), drawn
    // as the font atlases are: the vertex colour with the texel as its alpha.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(atlasWidth * atlasHeight), 0);
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        for (int y = -pad; y < r.size + pad; ++y) {
            for (int x = -pad; x < r.size + pad; ++x) {
                const int sx = std::clamp(x, 0, r.size - 1), sy = std::clamp(y, 0, r.size - 1);
                const std::size_t dst = static_cast<std::size_t>((places[i].y + y) * atlasWidth + places[i].x + x);
                coverage[dst] = r.alpha[static_cast<std::size_t>(sy * r.size + sx)];
            }
        }
    }
    m_atlas = UITextureRegistry::Register("ui_sprites", UITextureFormat::R8, atlasWidth, atlasHeight, std::move(coverage));

    const float aw = static_cast<float>(atlasWidth), ah = static_cast<float>(atlasHeight);
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        auto s = std::make_shared<Sprite>();
        s->name = r.name;
        s->texture = m_atlas;
        s->format = UITextureFormat::R8;
        const float sz = static_cast<float>(r.size);
        s->uv = Rect{static_cast<float>(places[i].x) / aw, static_cast<float>(places[i].y) / ah, sz / aw, sz / ah};
        s->size = glm::vec2(sz);
        s->border = r.border;
        const SliceCoverage cells = UniformCells(r);
        s->centreCoverage = cells.centre;
        s->edgeCoverage = cells.edges;
        if (const InnerSquare in = UniformInnerSquare(r); in.coverage >= 0.0f) {
            s->inner = Rect::MinMax(glm::vec2(static_cast<float>(in.lo)), glm::vec2(static_cast<float>(in.hi)));
            s->innerCoverage = in.coverage;
        }
        if (r.name == "white") {
            // Sample only the middle so filtering never reaches an edge.
            s->uv = Rect{(static_cast<float>(places[i].x) + 3.0f) / aw, (static_cast<float>(places[i].y) + 3.0f) / ah, 2.0f / aw,
                         2.0f / ah};
            m_white = s;
            UIDrawList::SetWhiteRegion(m_atlas, UITextureFormat::R8, {s->uv.xMin(), s->uv.yMin()}, {s->uv.xMax(), s->uv.yMax()});
        }
        m_sprites[s->name] = s;
    }
}

SpritePtr SpriteLibrary::Get(std::string_view name) const {
    auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        Log::ErrorF("SpriteLibrary - no sprite [{}]", name);
        return nullptr;
    }
    return it->second;
}

bool SpriteLibrary::Has(std::string_view name) const { return m_sprites.find(name) != m_sprites.end(); }

void SpriteLibrary::Add(SpritePtr sprite) {
    if (!sprite) return;
    m_sprites[sprite->name] = std::move(sprite);
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : m_sprites) out.push_back(n);
    return out;
}

}  // namespace engine::ui
