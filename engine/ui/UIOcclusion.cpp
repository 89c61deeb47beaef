#include "engine/ui/UIOcclusion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace engine::ui {

namespace {

struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
    float area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

struct Occluder {
    Box box;
    std::size_t order;  // the command's place in the draw order of every list
};

// Below this, cutting a rectangle saves less than the extra vertices cost.
constexpr float kMinHiddenPixels = 64.0f * 64.0f;
// A rectangle cut by many occluders stops being cut once it has this many pieces (what is left
// still covers every pixel that shows, so the picture stays right).
constexpr std::size_t kMaxPieces = 16;

// Whether the six indices at `first` are two triangles that fill an axis-aligned box, split along
// a diagonal, and if so the box.
bool QuadBox(const UIDrawList& l, std::size_t first, Box& out) {
    std::array<glm::vec2, 6> p;
    for (std::size_t k = 0; k < 6; ++k) p[k] = l.vertices[l.indices[first + k]].position;
    Box b{p[0], p[0]};
    for (const glm::vec2& q : p) {
        b.lo = glm::min(b.lo, q);
        b.hi = glm::max(b.hi, q);
    }
    if (!(b.lo.x < b.hi.x && b.lo.y < b.hi.y)) return false;
    // Each triangle takes three corners; the corners they leave out must be opposite ones.
    std::array<int, 2> missing{};
    for (std::size_t t = 0; t < 2; ++t) {
        int seen = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec2& q = p[t * 3 + k];
            if ((q.x != b.lo.x && q.x != b.hi.x) || (q.y != b.lo.y && q.y != b.hi.y)) return false;
            seen |= 1 << ((q.x == b.hi.x ? 1 : 0) | (q.y == b.hi.y ? 2 : 0));
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return false;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    out = b;
    return true;
}

// The same colour at every corner, so any piece of the box shows what the box showed there.
bool OneColour(const UIDrawList& l, std::size_t first) {
    const glm::vec4& c = l.vertices[l.indices[first]].color;
    for (std::size_t k = 1; k < 6; ++k) {
        if (l.vertices[l.indices[first + k]].color != c) return false;
    }
    return true;
}

// `pieces` less `o`: what is left of each piece as at most four boxes.
void Subtract(std::vector<Box>& pieces, const Box& o, std::vector<Box>& scratch) {
    scratch.clear();
    for (const Box& p : pieces) {
        if (!p.Overlaps(o)) {
            scratch.push_back(p);
            continue;
        }
        const float midLo = std::max(p.lo.y, o.lo.y), midHi = std::min(p.hi.y, o.hi.y);
        if (p.lo.y < o.lo.y) scratch.push_back({p.lo, {p.hi.x, o.lo.y}});
        if (o.hi.y < p.hi.y) scratch.push_back({{p.lo.x, o.hi.y}, p.hi});
        if (p.lo.x < o.lo.x) scratch.push_back({{p.lo.x, midLo}, {o.lo.x, midHi}});
        if (o.hi.x < p.hi.x) scratch.push_back({{o.hi.x, midLo}, {p.hi.x, midHi}});
    }
    pieces.swap(scratch);
}

}  // namespace

void CutHiddenRectangles(std::vector<UIDrawList>& lists) {
    std::vector<Occluder> occluders;
    std::size_t order = 0;
    for (const UIDrawList& l : lists) {
        for (const UIDrawCommand& c : l.commands) {
            if (c.opaque) {
                for (std::size_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
                    Box b;
                    if (QuadBox(l, i, b) && b.area() >= kMinHiddenPixels) occluders.push_back({b, order});
                }
            }
            ++order;
        }
    }
    if (occluders.empty()) return;
    const std::size_t lastOccluder = occluders.back().order;

    std::vector<Box> pieces, scratch;
    std::vector<std::uint32_t> indices;
    order = 0;
    for (UIDrawList& l : lists) {
        if (order > lastOccluder) break;
        bool changed = false;
        indices.clear();
        indices.reserve(l.indices.size());
        for (UIDrawCommand& c : l.commands) {
            const std::size_t end = c.firstIndex + c.indexCount, here = order++;
            const auto first = static_cast<std::uint32_t>(indices.size());
            const bool candidate = !c.opaque && c.texture == kNoTexture && here < lastOccluder;
            std::size_t i = c.firstIndex;
            while (i < end) {
                Box b;
                if (!candidate || i + 6 > end || !QuadBox(l, i, b) || !OneColour(l, i)) {
                    indices.insert(indices.end(), l.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                   l.indices.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, end)));
                    i += 3;
                    continue;
                }
                pieces.assign(1, b);
                for (const Occluder& o : occluders) {
                    if (o.order > here && pieces.size() < kMaxPieces) Subtract(pieces, o.box, scratch);
                }
                float kept = 0.0f;
                for (const Box& p : pieces) kept += p.area();
                if (b.area() - kept < kMinHiddenPixels) {
                    indices.insert(indices.end(), l.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                   l.indices.begin() + static_cast<std::ptrdiff_t>(i + 6));
                } else {
                    const UIVertex v = l.vertices[l.indices[i]];
                    for (const Box& p : pieces) {
                        const auto base = static_cast<std::uint32_t>(l.vertices.size());
                        for (glm::vec2 q : {p.lo, glm::vec2(p.lo.x, p.hi.y), p.hi, glm::vec2(p.hi.x, p.lo.y)}) {
                            l.vertices.push_back(UIVertex{q, v.uv, v.color});
                        }
                        // Counter-clockwise, as UIDrawList::AddQuad makes them.
                        indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
                    }
                    changed = true;
                }
                i += 6;
            }
            c.firstIndex = first;
            c.indexCount = static_cast<std::uint32_t>(indices.size()) - first;
        }
        // Uncut, the copy has the same layout as the list, and the commands' ranges stand.
        if (changed) l.indices.swap(indices);
    }
}

}  // namespace engine::ui
