/*
 * Builds small UI draw lists by hand, runs CutHiddenRectangles over them and, in the last test,
 * MergeStackedRectangles after it, then checks what the lists would still draw. Quad, Veil and
 * Window append geometry; Cover counts the triangles of one command that hold a sample point, and
 * Composite blends those triangles into a colour. The passes edit the lists in place, so tests
 * that compare before and after keep a copy first. Sampling points instead of comparing vertices
 * leaves the passes free to split a rectangle in whatever way they choose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UIOcclusion.h"

using namespace engine::ui;

namespace {

// The corners run round the outline (lo, the corner at lo.x and hi.y, hi, the corner at hi.x and
// lo.y). All four share one colour, which Composite depends on.
void Quad(UIDrawList& l, glm::vec2 lo, glm::vec2 hi, glm::vec4 c) {
    l.AddQuad({lo, {0, 0}, c}, {{lo.x, hi.y}, {0, 1}, c}, {hi, {1, 1}, c}, {{hi.x, lo.y}, {1, 0}, c});
}

// How many of the command's triangles hold the point (pixel centres, so never on an edge here).
int Cover(const UIDrawList& l, const UIDrawCommand& c, glm::vec2 p) {
    int n = 0;
    // Steps through whole triangles; a command with no indices gives 0.
    for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
        const glm::vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                        d = l.vertices[l.indices[i + 2]].position;
        // Cross product whose sign tells on which side of the line u-v the point lies.
        const auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y); };
        const float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
        // Three equal signs mean inside, whichever way the triangle winds. For (0,0), (0,200),
        // (200,200) and p = (50,100) the values are -10000, -20000 and -10000, so it counts. A
        // point on an edge gives a zero and counts for neither neighbour, so samples must keep off
        // the diagonals.
        n += (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
    }
    return n;
}

const glm::vec4 kVeil{0, 0, 0, 0.5f}, kPanel{0.3f, 0.2f, 0.9f, 1.0f};

void Veil(UIDrawList& l) {
    l.SetTexture(kNoTexture, UITextureFormat::RGBA8);
    Quad(l, {0, 0}, {200, 200}, kVeil);
}
// Unlike Veil, this passes true for the third SetTexture argument. The tests rely on that to mark
// the panel as able to hide things and to keep it in a separate command from a veil on the same
// list.
void Window(UIDrawList& l, glm::vec2 lo = {20, 50}, glm::vec2 hi = {100, 150}) {
    l.SetTexture(kNoTexture, UITextureFormat::RGBA8, true);
    Quad(l, lo, hi, kPanel);
}

// Lists are drawn in order, so list 1 lies over list 0 and a window there must cut a veil in list
// 0, but not the other way round.
TEST(UiOcclusion, PlainRectanglesLoseWhatLaterOpaqueRectanglesCover) {
    using Lists = std::vector<UIDrawList>;
    struct Case {
        const char* name;
        std::function<void(Lists&)> build;       // what can be cut is list 0's first command
        std::function<bool(glm::vec2)> hidden;  // where it is no longer drawn
    };
    // Same bounds as Window's defaults; the two must change together.
    const auto panel = [](glm::vec2 p) { return p.x > 20 && p.x < 100 && p.y > 50 && p.y < 150; };
    const auto never = [](glm::vec2) { return false; };
    // In the "too small to pay" case the window overlaps only 10 by 200 of the 200 by 200 veil,
    // 2000 of 40000 square units, and the veil is expected to stay whole.
    const Case cases[] = {
        {"a veil under a window", [](Lists& ls) { Veil(ls[0]); Window(ls[0]); }, panel},
        {"the window on a later canvas", [](Lists& ls) { Veil(ls[0]); Window(ls[1]); }, panel},
        {"two windows, overlapping", [](Lists& ls) { Veil(ls[0]); Window(ls[0]); Window(ls[1], {60, 100}, {180, 190}); },
         [&](glm::vec2 p) { return panel(p) || (p.x > 60 && p.x < 180 && p.y > 100 && p.y < 190); }},
        {"a veil over the window stays whole", [](Lists& ls) { Window(ls[0]); Veil(ls[1]); }, never},
        {"a blended window hides nothing",
         [](Lists& ls) { Veil(ls[0]); Quad(ls[1], {20, 50}, {100, 150}, {1, 1, 1, 0.9f}); }, never},
        {"an overlap too small to pay", [](Lists& ls) { Veil(ls[0]); Window(ls[0], {190, 0}, {260, 200}); }, never},
        {"a turned window is no rectangle to cut by",
         [](Lists& ls) {
             Veil(ls[0]);
             ls[0].SetTexture(kNoTexture, UITextureFormat::RGBA8, true);
             // An opaque diamond. Cutting by its bounding box, 20 to 180 both ways, would lose the
             // veil at points such as (30,30), which the diamond doesn't cover.
             ls[0].AddQuad({{100, 20}, {}, kPanel}, {{20, 100}, {}, kPanel}, {{100, 180}, {}, kPanel}, {{180, 100}, {}, kPanel});
         },
         never},
        {"a textured veil is left alone",
         [](Lists& ls) {
             // Shape and colour equal Veil's, so the texture is the only difference from the first
             // case.
             ls[0].SetTexture(7, UITextureFormat::RGBA8);
             Quad(ls[0], {0, 0}, {200, 200}, kVeil);
             Window(ls[0]);
         },
         never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists(2);
        c.build(lists);
        const std::vector<UIDrawList> before = lists;
        CutHiddenRectangles(lists);
        // Every other command covers what it covered; the veil covers every pixel once, except
        // where it is hidden.
        for (std::size_t li = 0; li < lists.size(); ++li) {
            // Commands are paired by index below, so none may vanish or be added; in these cases
            // none is wholly hidden.
            ASSERT_EQ(lists[li].commands.size(), before[li].commands.size());
            for (std::size_t ci = 0; ci < lists[li].commands.size(); ++ci) {
                const bool veil = li == 0 && ci == 0;
                for (float y = 1.25f; y < 200; y += 3.1f) {  // off every diagonal
                    for (float x = 0.5f; x < 260; x += 3) {
                        const glm::vec2 p(x, y);
                        const int was = Cover(before[li], before[li].commands[ci], p);
                        const int is = Cover(lists[li], lists[li].commands[ci], p);
                        // Demands the exact count, so it catches gaps and also pieces that
                        // overlap: a half-transparent veil drawn twice would let a quarter of the
                        // background through instead of half.
                        ASSERT_EQ(is, veil && c.hidden(p) ? 0 : was) << "list " << li << " command " << ci << " at " << x << "," << y;
                    }
                }
                if (veil) {
                    // Cover looks at positions only, so the colour of the cut pieces needs its own
                    // check.
                    EXPECT_EQ(lists[li].vertices[lists[li].indices[lists[li].commands[ci].firstIndex]].color,
                              before[li].vertices[before[li].indices[before[li].commands[ci].firstIndex]].color);
                }
            }
        }
    }
}

// Anything, textured or not, that a later opaque rectangle covers wholly is left out; what shows
// anywhere, however little, stays.
TEST(UiOcclusion, WhatALaterOpaqueRectangleCoversWhollyIsLeftOut) {
    const auto sprite = [](UIDrawList& l, UITextureId t, glm::vec2 lo, glm::vec2 hi) {
        l.SetTexture(t, UITextureFormat::R8);
        Quad(l, lo, hi, {1, 1, 1, 1});
    };
    struct Case {
        const char* name;
        std::function<void(UIDrawList&)> build;
        // A quad takes six indices, so 12 means two quads in one command.
        std::vector<std::pair<UITextureId, std::uint32_t>> left;  // commands after: texture, indices
    };
    const Case cases[] = {
        {"a sprite under the window", [&](UIDrawList& l) { sprite(l, 7, {30, 60}, {90, 140}); Window(l); }, {{kNoTexture, 6}}},
        {"a sprite out past the window's edge", [&](UIDrawList& l) { sprite(l, 7, {30, 60}, {101, 140}); Window(l); },
         {{7, 6}, {kNoTexture, 6}}},
        {"a sprite under a see-through window",
         [&](UIDrawList& l) {
             sprite(l, 7, {30, 60}, {90, 140});
             l.SetTexture(kNoTexture, UITextureFormat::RGBA8);
             Quad(l, {20, 50}, {100, 150}, {1, 1, 1, 0.95f});
         },
         {{7, 6}, {kNoTexture, 6}}},
        {"a sprite on the window", [&](UIDrawList& l) { Window(l); sprite(l, 7, {30, 60}, {90, 140}); }, {{kNoTexture, 6}, {7, 6}}},
        {"the neighbours of what went draw as one",
         [&](UIDrawList& l) {
             // Once the hidden sprite with texture 8 goes, the two with texture 7 become
             // neighbours and must end up in a single command of 12 indices.
             sprite(l, 7, {0, 0}, {10, 10});
             sprite(l, 8, {30, 60}, {90, 140});
             sprite(l, 7, {150, 150}, {160, 160});
             Window(l);
         },
         {{7, 12}, {kNoTexture, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UIDrawList> lists(1);
        c.build(lists[0]);
        CutHiddenRectangles(lists);
        std::vector<std::pair<UITextureId, std::uint32_t>> left;
        for (const UIDrawCommand& cmd : lists[0].commands) left.emplace_back(cmd.texture, cmd.indexCount);
        // Vector equality also checks that the surviving commands keep their draw order.
        EXPECT_EQ(left, c.left);
    }
}

TEST(UiOcclusion, ManyWindowsCutAVeilIntoNoMoreThanSixteenPieces) {
    std::vector<UIDrawList> lists(1);
    lists[0].SetTexture(kNoTexture, UITextureFormat::RGBA8);
    Quad(lists[0], {0, 0}, {1000, 1000}, kVeil);
    std::vector<std::pair<glm::vec2, glm::vec2>> windows;
    for (int y = 0; y < 5; ++y) {
        // Windows are 70 wide at a pitch of 190, so the first spans 40 to 110 and the fifth 800 to
        // 870, with veil showing on every side.
        for (int x = 0; x < 5; ++x) windows.push_back({{40.0f + 190.0f * x, 40.0f + 190.0f * y}, {110.0f + 190.0f * x, 110.0f + 190.0f * y}});
    }
    for (const auto& [lo, hi] : windows) Window(lists[0], lo, hi);
    CutHiddenRectangles(lists);
    const UIDrawCommand& veil = lists[0].commands[0];
    // The piece limit may leave some of the 25 windows uncut, so the loop below accepts 0 or 1
    // inside a window and requires exactly 1 outside.
    EXPECT_LE(veil.indexCount / 6, 16u);
    // Whatever was cut, the veil still covers every pixel outside the windows, once.
    for (float y = 1.25f; y < 1000; y += 7.1f) {
        for (float x = 0.5f; x < 1000; x += 7) {
            const glm::vec2 p(x, y);
            const bool inWindow = std::any_of(windows.begin(), windows.end(), [&](const auto& w) {
                return p.x > w.first.x && p.x < w.second.x && p.y > w.first.y && p.y < w.second.y;
            });
            const int n = Cover(lists[0], veil, p);
            ASSERT_LE(n, 1) << x << "," << y;
            if (!inWindow) {
                ASSERT_EQ(n, 1) << x << "," << y;
            }
        }
    }
}

// What the lists leave on screen at `p` over a background: every triangle holding it, blended in
// draw order as the renderer does (straight alpha, source over).
glm::vec3 Composite(const std::vector<UIDrawList>& lists, glm::vec2 p, glm::vec3 background) {
    glm::vec3 out = background;
    for (const UIDrawList& l : lists) {
        for (const UIDrawCommand& c : l.commands) {
            for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
                // Wraps one triangle as a command so that Cover can test it alone.
                UIDrawCommand one{c.texture, c.format, i, 3, c.opaque};
                if (Cover(l, one, p) == 0) continue;
                // One vertex is enough because Quad colours all corners alike; textures aren't
                // sampled.
                const glm::vec4 s = l.vertices[l.indices[i]].color;
                out = glm::vec3(s) * s.a + out * (1.0f - s.a);
            }
        }
    }
    return out;
}

// Two flat layers can be replaced by one with the same result. The backdrop's alpha of 0.22 under
// the veil's 0.5 lets 0.78 * 0.5 = 0.39 of the background through, so one quad of alpha 0.61 with
// a suitably mixed colour matches both.
TEST(UiOcclusion, StackedDimsBlendOnceWhereNothingLiesBetween) {
    using Lists = std::vector<UIDrawList>;
    struct Case {
        const char* name;
        std::function<void(Lists&)> build;
        bool merges;  // fewer blends somewhere
    };
    const glm::vec4 backdrop{0.03f, 0.04f, 0.10f, 0.22f}, card{0.9f, 0.6f, 0.1f, 0.72f};
    const Case cases[] = {
        {"a veil straight over a backdrop", [&](Lists& ls) { Quad(ls[0], {0, 0}, {200, 200}, backdrop); Veil(ls[1]); }, true},
        {"cards between them keep both",
         [&](Lists& ls) {
             // Where the card or the label lies between backdrop and veil, merging the two would
             // change the order of blending and so the colour. Merging is still expected in the
             // rest of the area.
             Quad(ls[0], {0, 0}, {200, 200}, backdrop);
             Quad(ls[0], {10, 10}, {70, 60}, card);
             ls[0].SetTexture(9, UITextureFormat::R8);  // a label: textured, drawn between
             Quad(ls[0], {120, 150}, {190, 190}, {1, 1, 1, 1});
             Veil(ls[1]);
         },
         true},
        {"a window cut out of both first", [&](Lists& ls) { Quad(ls[0], {0, 0}, {200, 200}, backdrop); Veil(ls[0]); Window(ls[0]); }, true},
        {"small overlaps stay", [&](Lists& ls) { Quad(ls[0], {0, 0}, {40, 40}, backdrop); Quad(ls[0], {10, 10}, {60, 60}, kVeil); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists(2);
        c.build(lists);
        // Copied before both passes, so the colours compared below cover cutting and merging
        // together.
        const Lists before = lists;
        CutHiddenRectangles(lists);
        MergeStackedRectangles(lists);
        int fewer = 0;
        for (float y = 1.25f; y < 200; y += 3.1f) {
            for (float x = 0.5f; x < 200; x += 3) {
                // The result is linear in the background, so agreement on black and on white fixes
                // both the added colour and the share let through; a wrong alpha could go
                // unnoticed on black alone.
                for (const glm::vec3 bg : {glm::vec3(0), glm::vec3(1), glm::vec3(0.2f, 0.7f, 0.4f)}) {
                    const glm::vec3 want = Composite(before, {x, y}, bg), got = Composite(lists, {x, y}, bg);
                    // The tolerance absorbs rounding, since one blend rounds differently from two.
                    ASSERT_NEAR(got.r, want.r, 1e-5f) << x << "," << y;
                    ASSERT_NEAR(got.g, want.g, 1e-5f) << x << "," << y;
                    ASSERT_NEAR(got.b, want.b, 1e-5f) << x << "," << y;
                }
                int blendsBefore = 0, blendsAfter = 0;
                for (const auto& [ls, n] : {std::pair<const Lists*, int*>{&before, &blendsBefore}, {&lists, &blendsAfter}}) {
                    for (const UIDrawList& l : *ls) {
                        for (const UIDrawCommand& cmd : l.commands) *n += Cover(l, cmd, {x, y});
                    }
                }
                // No point may cost more blends than before, even in cases where others get
                // cheaper.
                EXPECT_LE(blendsAfter, blendsBefore);
                fewer += blendsAfter < blendsBefore;
            }
        }
        // Checks both directions: a merging case must save blends somewhere, and the small overlap
        // must save none.
        EXPECT_EQ(fewer > 0, c.merges);
    }
}

}  // namespace
