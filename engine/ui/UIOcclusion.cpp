#include "engine/ui/UIOcclusion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace engine::ui {

namespace {

struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
    float area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    Box Intersect(const Box& o) const { return {glm::max(lo, o.lo), glm::min(hi, o.hi)}; }
};

// Below this, reshaping a rectangle saves less than the extra vertices cost.
constexpr float kMinSavedPixels = 64.0f * 64.0f;
// A rectangle is not split into more pieces than this (each piece is one more quad to set up).
constexpr std::size_t kMaxPieces = 16;

// The box around the triangle whose indices start at `first`.
Box TriangleBox(const UIDrawList& l, std::size_t first) {
    Box b{l.vertices[l.indices[first]].position, l.vertices[l.indices[first]].position};
    for (std::size_t k = 1; k < 3; ++k) {
        b.lo = glm::min(b.lo, l.vertices[l.indices[first + k]].position);
        b.hi = glm::max(b.hi, l.vertices[l.indices[first + k]].position);
    }
    return b;
}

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

float Area(const std::vector<Box>& boxes) {
    float a = 0.0f;
    for (const Box& b : boxes) a += b.area();
    return a;
}

// A plain rectangle in the lists, and its place in the draw order.
struct Plain {
    std::size_t list, command, first;  // first: of its six indices
    std::size_t order;                  // the command's place across every list
    Box box;
    glm::vec4 colour;
};

// What a plain rectangle becomes: boxes, each with its colour.
using Pieces = std::vector<std::pair<Box, glm::vec4>>;

// Rewrites the quads named by `edits` (per list, by first index) as their pieces, in place.
void Apply(std::vector<UIDrawList>& lists, const std::map<std::pair<std::size_t, std::size_t>, Pieces>& edits) {
    std::vector<std::uint32_t> indices;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        auto it = edits.lower_bound({li, 0});
        if (it == edits.end() || it->first.first != li) continue;
        UIDrawList& l = lists[li];
        indices.clear();
        indices.reserve(l.indices.size());
        for (UIDrawCommand& c : l.commands) {
            const std::size_t end = c.firstIndex + c.indexCount;
            const auto first = static_cast<std::uint32_t>(indices.size());
            for (std::size_t i = c.firstIndex; i < end;) {
                const auto e = edits.find({li, i});
                if (e == edits.end()) {
                    const std::size_t to = std::min(i + 3, end);
                    indices.insert(indices.end(), l.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                   l.indices.begin() + static_cast<std::ptrdiff_t>(to));
                    i = to;
                    continue;
                }
                const glm::vec2 uv = l.vertices[l.indices[i]].uv;
                for (const auto& [b, colour] : e->second) {
                    const auto base = static_cast<std::uint32_t>(l.vertices.size());
                    for (glm::vec2 q : {b.lo, glm::vec2(b.lo.x, b.hi.y), b.hi, glm::vec2(b.hi.x, b.lo.y)}) {
                        l.vertices.push_back(UIVertex{q, uv, colour});
                    }
                    // Counter-clockwise, as UIDrawList::AddQuad makes them.
                    indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
                }
                i += 6;
            }
            c.firstIndex = first;
            c.indexCount = static_cast<std::uint32_t>(indices.size()) - first;
        }
        l.indices.swap(indices);
    }
}

std::vector<Plain> FindPlainRectangles(const std::vector<UIDrawList>& lists) {
    std::vector<Plain> out;
    std::size_t order = 0;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        const UIDrawList& l = lists[li];
        for (std::size_t ci = 0; ci < l.commands.size(); ++ci, ++order) {
            const UIDrawCommand& c = l.commands[ci];
            if (c.opaque || c.texture != kNoTexture) continue;
            for (std::size_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
                Box b;
                if (QuadBox(l, i, b) && OneColour(l, i)) out.push_back({li, ci, i, order, b, l.vertices[l.indices[i]].color});
            }
        }
    }
    return out;
}

// The parts of `area` that no box in `busy` touches, as boxes on a grid of `cell` pixels (a
// touched cell counts as wholly touched).
std::vector<Box> FreeParts(const Box& area, const std::vector<Box>& busy, float cell) {
    const int nx = std::max(1, static_cast<int>(std::ceil((area.hi.x - area.lo.x) / cell)));
    const int ny = std::max(1, static_cast<int>(std::ceil((area.hi.y - area.lo.y) / cell)));
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(nx * ny), 0);
    const auto cellOf = [&](float v, float lo, int n) { return std::clamp(static_cast<int>(std::floor((v - lo) / cell)), 0, n - 1); };
    for (const Box& b : busy) {
        if (!b.Overlaps(area)) continue;
        const int x0 = cellOf(b.lo.x, area.lo.x, nx), x1 = cellOf(b.hi.x, area.lo.x, nx);
        const int y0 = cellOf(b.lo.y, area.lo.y, ny), y1 = cellOf(b.hi.y, area.lo.y, ny);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) taken[static_cast<std::size_t>(y * nx + x)] = 1;
        }
    }
    // Runs of free cells along each row; a run the row below had too grows upward.
    std::vector<Box> out;
    std::map<std::pair<int, int>, std::size_t> open;  // run (x0, x1) -> its box in `out`
    for (int y = 0; y < ny; ++y) {
        std::map<std::pair<int, int>, std::size_t> next;
        for (int x = 0; x < nx;) {
            if (taken[static_cast<std::size_t>(y * nx + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < nx && !taken[static_cast<std::size_t>(y * nx + end)]) ++end;
            const float top = std::min(area.hi.y, area.lo.y + cell * static_cast<float>(y + 1));
            if (auto it = open.find({x, end}); it != open.end()) {
                out[it->second].hi.y = top;
                next[{x, end}] = it->second;
            } else {
                next[{x, end}] = out.size();
                out.push_back({{area.lo.x + cell * static_cast<float>(x), area.lo.y + cell * static_cast<float>(y)},
                               {std::min(area.hi.x, area.lo.x + cell * static_cast<float>(end)), top}});
            }
            x = end;
        }
        open.swap(next);
    }
    return out;
}

struct Occluder {
    Box box;
    std::size_t order;  // of its command across every list
};

// Leaves out the triangles a later occluder hides, then joins neighbouring commands that now
// draw alike. False when nothing was hidden.
bool DropHiddenTriangles(std::vector<UIDrawList>& lists, const std::vector<Occluder>& occluders) {
    bool any = false;
    std::vector<std::uint32_t> indices;
    std::size_t order = 0;
    for (UIDrawList& l : lists) {
        indices.clear();
        bool dropped = false;
        for (UIDrawCommand& c : l.commands) {
            const auto first = static_cast<std::uint32_t>(indices.size());
            for (std::size_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
                const Box t = TriangleBox(l, i);
                const bool hidden = std::any_of(occluders.begin(), occluders.end(), [&](const Occluder& o) {
                    return o.order > order && Hides(Rect::MinMax(o.box.lo, o.box.hi), t.lo, t.hi);
                });
                if (hidden) {
                    dropped = true;
                    continue;
                }
                indices.insert(indices.end(), l.indices.begin() + static_cast<std::ptrdiff_t>(i),
                               l.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
            }
            c.firstIndex = first;
            c.indexCount = static_cast<std::uint32_t>(indices.size()) - first;
            ++order;
        }
        if (!dropped) continue;
        any = true;
        l.indices.swap(indices);
        // Commands left empty go; two of one texture that now meet draw as one.
        std::vector<UIDrawCommand> joined;
        for (const UIDrawCommand& c : l.commands) {
            if (c.indexCount == 0) continue;
            if (!joined.empty() && joined.back().DrawsLike(c)) {
                joined.back().indexCount += c.indexCount;
            } else {
                joined.push_back(c);
            }
        }
        l.commands.swap(joined);
    }
    return any;
}

// Calls `visit(list, order, box)` for every rectangle of at least `minArea` pixels that an opaque
// command draws; `order` counts the commands across the lists, earlier ones first.
template <typename Visit>
void ForEachOpaqueRectangle(const std::vector<UIDrawList>& lists, float minArea, Visit&& visit) {
    std::size_t order = 0;
    for (const UIDrawList& l : lists) {
        for (const UIDrawCommand& c : l.commands) {
            if (c.opaque) {
                for (std::size_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
                    Box b;
                    if (QuadBox(l, i, b) && b.area() >= minArea) visit(l, order, b);
                }
            }
            ++order;
        }
    }
}

std::vector<Occluder> FindOccluders(const std::vector<UIDrawList>& lists) {
    std::vector<Occluder> occluders;
    ForEachOpaqueRectangle(lists, kMinSavedPixels, [&](const UIDrawList&, std::size_t order, const Box& b) { occluders.push_back({b, order}); });
    return occluders;
}

}  // namespace

bool Hides(const Rect& r, glm::vec2 lo, glm::vec2 hi, float spread) {
    const float in = 1.0f + spread;
    return lo.x >= r.xMin() + in && lo.y >= r.yMin() + in && hi.x <= r.xMax() - in && hi.y <= r.yMax() - in;
}

void CutHiddenRectangles(std::vector<UIDrawList>& lists) {
    std::vector<Occluder> occluders = FindOccluders(lists);
    if (occluders.empty()) return;
    // Commands that went or joined move the occluders' places in the order.
    if (DropHiddenTriangles(lists, occluders)) occluders = FindOccluders(lists);

    std::map<std::pair<std::size_t, std::size_t>, Pieces> edits;
    std::vector<Box> pieces, trial, scratch;
    for (const Plain& p : FindPlainRectangles(lists)) {
        pieces.assign(1, p.box);
        for (const Occluder& o : occluders) {
            if (o.order <= p.order) continue;
            // A cut that would leave too many pieces is not made, nor any after it: what is left
            // of the rectangle is still drawn, only some of it under an opaque one.
            trial = pieces;
            Subtract(trial, o.box, scratch);
            if (trial.size() > kMaxPieces) break;
            pieces.swap(trial);
        }
        if (p.box.area() - Area(pieces) < kMinSavedPixels) continue;
        Pieces& e = edits[{p.list, p.first}];
        for (const Box& b : pieces) e.emplace_back(b, p.colour);
    }
    Apply(lists, edits);
}

void OpaqueRectangles(const std::vector<UIDrawList>& lists, glm::vec2 screen, std::vector<Rect>& out) {
    out.clear();
    ForEachOpaqueRectangle(lists, kMinOpaquePixels, [&](const UIDrawList& l, std::size_t, const Box& b) {
        if (l.LaidOutFor(screen)) out.push_back(Rect::MinMax(b.lo, b.hi));
    });
}

glm::vec4 BlendedOnce(const glm::vec4& under, const glm::vec4& over) {
    const float a = 1.0f - (1.0f - under.a) * (1.0f - over.a);
    if (a <= 0.0f) return glm::vec4(glm::vec3(over), 0.0f);
    const glm::vec3 c = (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a;
    return glm::vec4(c, a);
}

void MergeStackedRectangles(std::vector<UIDrawList>& lists) {
    const std::vector<Plain> plains = FindPlainRectangles(lists);
    // Pairs that overlap enough to be worth a look; most frames have none.
    std::vector<std::pair<std::size_t, std::size_t>> overlapping;
    for (std::size_t bi = 0; bi < plains.size(); ++bi) {
        for (std::size_t ai = 0; ai < bi; ++ai) {
            if (plains[ai].box.Overlaps(plains[bi].box) && plains[ai].box.Intersect(plains[bi].box).area() >= kMinSavedPixels) {
                overlapping.emplace_back(ai, bi);
            }
        }
    }
    if (overlapping.empty()) return;
    // Every triangle's bounds, in draw order, to know what lies between two rectangles.
    struct Drawn {
        std::size_t list, index;  // its first index
        Box box;
    };
    std::vector<Drawn> drawn;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        const UIDrawList& l = lists[li];
        for (std::size_t i = 0; i + 3 <= l.indices.size(); i += 3) {
            drawn.push_back({li, i, TriangleBox(l, i)});
        }
    }
    // Position in `drawn` of a plain rectangle's first triangle.
    const auto at = [&](const Plain& p) {
        return static_cast<std::size_t>(std::lower_bound(drawn.begin(), drawn.end(), p,
                                                         [](const Drawn& d, const Plain& q) {
                                                             return d.list < q.list || (d.list == q.list && d.index < q.first);
                                                         }) -
                                        drawn.begin());
    };

    // Every pair that could merge, with the parts it would merge; the largest go first, and each
    // rectangle takes part in one pair (a veil pairs with the backdrop, not with a small card).
    struct Pair {
        std::size_t under, over;
        std::vector<Box> merged;
        float area;
    };
    std::vector<Pair> pairs;
    std::vector<Box> busy, pieces, scratch;
    for (const auto& [ai, bi] : overlapping) {
        const Plain &under = plains[ai], &over = plains[bi];
        busy.clear();
        for (std::size_t d = at(under) + 2, end = at(over); d < end; ++d) busy.push_back(drawn[d].box);
        std::vector<Box> merged = FreeParts(under.box.Intersect(over.box), busy, 32.0f);
        const float area = Area(merged);
        if (area >= kMinSavedPixels && merged.size() <= kMaxPieces) pairs.push_back({ai, bi, std::move(merged), area});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.area > b.area; });

    std::map<std::pair<std::size_t, std::size_t>, Pieces> edits;
    std::vector<bool> used(plains.size(), false);
    for (const Pair& p : pairs) {
        if (used[p.under] || used[p.over]) continue;
        const Plain &under = plains[p.under], &over = plains[p.over];
        // The lower one loses the merged parts; the upper one draws them in the colour of both.
        pieces.assign(1, under.box);
        for (const Box& m : p.merged) Subtract(pieces, m, scratch);
        if (pieces.size() > kMaxPieces) continue;
        Pieces& lower = edits[{under.list, under.first}];
        for (const Box& b : pieces) lower.emplace_back(b, under.colour);
        pieces.assign(1, over.box);
        for (const Box& m : p.merged) Subtract(pieces, m, scratch);
        Pieces& upper = edits[{over.list, over.first}];
        for (const Box& b : pieces) upper.emplace_back(b, over.colour);
        const glm::vec4 once = BlendedOnce(under.colour, over.colour);
        for (const Box& m : p.merged) upper.emplace_back(m, once);
        used[p.under] = used[p.over] = true;
    }
    Apply(lists, edits);
}

}  // namespace engine::ui
