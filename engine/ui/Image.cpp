/*
 * Turns an image's sprite, colour and fill settings into quads and triangles in a UIDrawList. The
 * setters store a value and mark the vertices dirty; PopulateMesh later picks the texture and
 * hands the rectangle to one builder according to the type. Textured geometry has to go in first,
 * because AddPlain switches the list to no texture and does not switch back.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

// Coverage multiplies the alpha, so alpha 0.8 at coverage 0.5 draws at 0.4 and is not marked
// opaque. The list stays untextured afterwards, so a caller must add its textured quads before
// this.
void Image::AddPlain(UIDrawList& mesh, const Rect& rect, Color color, float coverage) {
    color.a *= coverage;
    if (color.a <= 0.0f || rect.width <= 0 || rect.height <= 0) return;
    mesh.SetTexture(kNoTexture, UITextureFormat::RGBA8, color.a >= 1.0f);
    AddRectQuad(mesh, rect, SpriteLibrary::Instance().white()->uv, color);
}

void Image::SetSprite(SpritePtr s) {
    m_sprite = std::move(s);
    SetVerticesDirty();
}
void Image::SetSprite(std::string_view name) { SetSprite(SpriteLibrary::Instance().Get(name)); }
void Image::SetType(ImageType t) {
    m_type = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    m_fillMethod = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(FillOrigin o) {
    m_fillOrigin = o;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    m_fillClockwise = v;
    SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
    v = Mathf::Clamp01(v);
    if (v == m_fillAmount) return;
    m_fillAmount = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    m_fillCenter = v;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    m_preserveAspect = v;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float v) {
    // Zero and negative values leave the old multiplier in place, because it is a divisor for the
    // borders and the preferred sizes.
    m_pixelsPerUnitMultiplier = v > 0 ? v : m_pixelsPerUnitMultiplier;
    SetVerticesDirty();
}

const Sprite& Image::activeSprite() const { return m_sprite ? *m_sprite : *SpriteLibrary::Instance().white(); }

void Image::SetNativeSize() {
    if (!m_sprite) return;
    RectTransform* rt = rectTransform();
    // Both anchors are brought to one point so that sizeDelta is the size itself; with stretched
    // anchors it would be added to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(m_sprite->size);
}

float Image::preferredWidth() const {
    if (!m_sprite) return 0;
    if (m_type == ImageType::Sliced) return (m_sprite->border.x + m_sprite->border.z) / m_pixelsPerUnitMultiplier;
    return m_sprite->size.x;
}

float Image::preferredHeight() const {
    if (!m_sprite) return 0;
    if (m_type == ImageType::Sliced) return (m_sprite->border.y + m_sprite->border.w) / m_pixelsPerUnitMultiplier;
    return m_sprite->size.y;
}

void Image::PopulateMesh(UIDrawList& mesh, const Rect& rect) {
    const Sprite& s = activeSprite();
    // A plain rectangle needs no texture, and the renderer fills those without sampling one.
    if (m_sprite) {
        mesh.SetTexture(s.texture, s.format);
    } else {
        mesh.SetTexture(kNoTexture, UITextureFormat::RGBA8, color().a >= 1.0f);
    }
    switch (m_type) {
        case ImageType::Sliced:
            if (s.hasBorder()) {
                BuildSliced(mesh, rect, s);
            } else {
                BuildSimple(mesh, rect, s);
            }
            break;
        case ImageType::Filled: BuildFilled(mesh, rect, s); break;
        case ImageType::Simple:
        default: BuildSimple(mesh, rect, s); break;
    }
}

void Image::BuildSimple(UIDrawList& mesh, Rect r, const Sprite& s) const {
    if (m_preserveAspect && s.size.x > 0 && s.size.y > 0 && r.width > 0 && r.height > 0) {
        const float spriteAspect = s.size.x / s.size.y;
        // A 100x50 sprite has aspect 2: in a 300x100 rectangle (3) it is narrowed to 200 and moved
        // right by 50, in a 100x100 one (1) it gets height 50 and moves up by 25.
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // The split needs a single-channel sprite with a known inner coverage (negative means none)
    // and a non-empty inner area; the size checks also keep the divisions below from dividing by
    // zero.
    if (!m_sprite || s.format != UITextureFormat::R8 || s.innerCoverage < 0.0f || s.inner.width <= 0 || s.size.x <= 0 || s.size.y <= 0) {
        AddRectQuad(mesh, r, s.uv, color());
        return;
    }
    // Four textured bands around the middle square, then the square as a plain rectangle: a
    // large disc samples its atlas only near its rim.
    const glm::vec2 lo = r.min() + s.inner.min() / s.size * r.size(), hi = r.min() + s.inner.max() / s.size * r.size();
    const auto uvAt = [&](glm::vec2 p) { return s.uv.min() + (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f)) * s.uv.size(); };
    const auto band = [&](glm::vec2 a, glm::vec2 b) {
        if (b.x > a.x && b.y > a.y) AddRectQuad(mesh, Rect::MinMax(a, b), Rect::MinMax(uvAt(a), uvAt(b)), color());
    };
    // The bottom and top bands take the full width and the side bands only the height between
    // them, so nothing is blended twice. With inner 20..80 of a 100 pixel sprite on a 200 unit
    // square, the bottom band is 200x40 and the left one 40x120.
    band(r.min(), {r.xMax(), lo.y});
    band({r.xMin(), hi.y}, r.max());
    band({r.xMin(), lo.y}, {lo.x, hi.y});
    band({hi.x, lo.y}, {r.xMax(), hi.y});
    AddPlain(mesh, Rect::MinMax(lo, hi), color(), s.innerCoverage);
}

void Image::BuildSliced(UIDrawList& mesh, const Rect& r, const Sprite& s) const {
    glm::vec4 b = s.border / m_pixelsPerUnitMultiplier;  // left, bottom, right, top
    // Borders that do not fit shrink together, keeping their ratio.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // Borders 20 and 40 in a width of 30 get factor 0.5 and become 10 and 20, leaving a middle
        // column of no width; a negative width counts as 0.
        const float f = std::max(r.width, 0.0f) / (b.x + b.z);
        b.x *= f;
        b.z *= f;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        const float f = std::max(r.height, 0.0f) / (b.y + b.w);
        b.y *= f;
        b.w *= f;
    }
    const std::array<float, 4> xs{r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const std::array<float, 4> ys{r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const Rect& uv = s.uv;
    const glm::vec2 size = glm::max(s.size, glm::vec2(1e-6f));
    // The UV cuts use the sprite's own border, not the scaled one, so a shrunken corner still
    // shows the whole corner of the sprite.
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + s.border.x / size.x * uv.width, uv.xMax() - s.border.z / size.x * uv.width,
                                  uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + s.border.y / size.y * uv.height, uv.yMax() - s.border.w / size.y * uv.height,
                                  uv.yMax()};
    // A cell of one known coverage is a plain rectangle of the colour with that alpha (exactly what
    // sampling would give), drawn after the textured cells, which it does not overlap.
    std::array<std::array<float, 3>, 3> plain{};  // [row][column]: its coverage, or -1 when textured
    for (auto& row : plain) row.fill(-1.0f);
    if (s.format == UITextureFormat::R8) {
        // Row 0 is the bottom and column 0 the left, so edgeCoverage runs left, bottom, right, top
        // like the border. The corners keep -1 and are always textured.
        plain[1][1] = s.centreCoverage;
        plain[1][0] = s.edgeCoverage.x;
        plain[0][1] = s.edgeCoverage.y;
        plain[1][2] = s.edgeCoverage.z;
        plain[2][1] = s.edgeCoverage.w;
    }
    const auto drawn = [this](int i, int j) { return m_fillCenter || i != 1 || j != 1; };
    const auto cellRect = [&](int i0, int i1, int j) {
        return Rect::MinMax({xs[static_cast<std::size_t>(i0)], ys[static_cast<std::size_t>(j)]},
                            {xs[static_cast<std::size_t>(i1) + 1], ys[static_cast<std::size_t>(j) + 1]});
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (!drawn(i, j) || plain[j][i] >= 0.0f) continue;
            const Rect cell = cellRect(i, i, j);
            if (cell.width <= 0 || cell.height <= 0) continue;
            const Rect cuv = Rect::MinMax({us[static_cast<std::size_t>(i)], vs[static_cast<std::size_t>(j)]},
                                          {us[static_cast<std::size_t>(i) + 1], vs[static_cast<std::size_t>(j) + 1]});
            AddRectQuad(mesh, cell, cuv, color());
        }
    }
    // Plain cells side by side in a row with one coverage make one rectangle: the middle row of a
    // filled rounded rectangle spans it from edge to edge, and hides what lies under it as one.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3;) {
            const float coverage = plain[j][i];
            if (!drawn(i, j) || coverage < 0.0f) {
                ++i;
                continue;
            }
            // Coverages 1, 1, 1 make one rectangle over columns 0 to 2. A hidden or textured
            // centre ends the run, so the left and right edges then come out as two rectangles.
            int end = i;
            while (end + 1 < 3 && drawn(end + 1, j) && plain[j][end + 1] == coverage) ++end;
            AddPlain(mesh, cellRect(i, end, j), color(), coverage);
            i = end + 1;
        }
    }
}

namespace {
// Where a ray from the centre of the unit square at `degrees` leaves it.
glm::vec2 SquareBoundary(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Scales the larger component to 0.5, the distance from the centre to a side: 0 degrees gives
    // (1, 0.5) and 45 gives the corner (1, 1).
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void Image::BuildFilled(UIDrawList& mesh, const Rect& r, const Sprite& s) const {
    const float f = m_fillAmount;
    if (f <= 0.0f) return;
    const Color c = color();
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        const bool horizontal = m_fillMethod == FillMethod::Horizontal;
        const bool fromEnd = horizontal ? m_fillOrigin == FillOrigin::Right : m_fillOrigin == FillOrigin::Top;
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = horizontal ? 0 : 1;
        if (fromEnd) {
            lo[axis] = 1.0f - f;
        } else {
            hi[axis] = f;
        }
        // The same normalised corners cut both the rectangle and the UVs, so the sprite is cropped
        // and not squeezed: 0.25 from the right shows its part from 0.75 to 1.
        AddRectQuad(mesh, Rect::MinMax(r.PointAt(lo), r.PointAt(hi)), Rect::MinMax(s.uv.PointAt(lo), s.uv.PointAt(hi)), c);
        return;
    }

    // Radial: a fan from the centre over the part of the square the sweep covers.
    float start = 90.0f;
    switch (m_fillOrigin) {
        case FillOrigin::Right: start = 0.0f; break;
        case FillOrigin::Top: start = 90.0f; break;
        case FillOrigin::Left: start = 180.0f; break;
        case FillOrigin::Bottom: start = 270.0f; break;
    }
    const float dir = m_fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    std::vector<std::pair<float, glm::vec2>> pts;  // (angle travelled, point)
    pts.emplace_back(0.0f, SquareBoundary(start));
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // How far the sweep goes before it meets this corner. Clockwise from the top, the corners
        // at 45, 315, 225 and 135 are met after 45, 135, 225 and 315 degrees, so a fill of 0.5
        // (sweep 180) keeps the first two and covers the right half.
        const float travelled = Wrap360(dir > 0 ? corner - start : start - corner);
        // A corner exactly at the start or the end is left out, since the end points already stand
        // there.
        if (travelled > 0.0f && travelled < sweep) pts.emplace_back(travelled, SquareBoundary(corner));
    }
    // The loop's order is not the order of travel; the start point stays first.
    std::sort(pts.begin() + 1, pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    pts.emplace_back(sweep, SquareBoundary(start + dir * sweep));

    auto vertex = [&](glm::vec2 n) { return mesh.AddVertex(UIVertex{r.PointAt(n), s.uv.PointAt(n), c}); };
    const std::uint32_t centre = vertex(glm::vec2(0.5f));
    std::uint32_t prev = vertex(pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const std::uint32_t cur = vertex(pts[i].second);
        // Clockwise points run the other way round, so the last two are swapped to give every
        // triangle the same winding.
        if (dir > 0) {
            mesh.AddTriangle(centre, prev, cur);
        } else {
            mesh.AddTriangle(centre, cur, prev);
        }
        prev = cur;
    }
}

}  // namespace engine::ui
