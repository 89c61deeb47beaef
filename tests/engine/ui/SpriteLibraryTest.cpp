/*
 * Checks the built-in sprite shapes by reading coverage values straight from the atlas pixels.
 * Sprites are looked up by name in the shared SpriteLibrary, their texture is found through
 * UITextureRegistry, and their uv rectangle says which atlas texels belong to them. Besides the
 * shapes themselves, the tests verify the coverage values a sprite declares for its 9-slice cells
 * or its middle square. A negative coverage means that the area has no single value, and such
 * areas are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UITextureRegistry.h"

using namespace engine::ui;

namespace {

// Alpha of a sprite at normalised coordinates (0,0 bottom-left .. 1,1 top-right).
int AlphaAt(const Sprite& s, glm::vec2 n) {
    // The image is used without a null check, so the sprite's texture must be registered. One byte
    // is read per pixel, which fits the R8 atlas.
    const UITextureImage* img = UITextureRegistry::Find(s.texture);
    // A coordinate of 1 maps to the texel just past the sprite; the clamp keeps that inside the
    // image, though not inside the sprite.
    const int x = std::clamp(static_cast<int>((s.uv.x + n.x * s.uv.width) * static_cast<float>(img->width)), 0, img->width - 1);
    const int y = std::clamp(static_cast<int>((s.uv.y + n.y * s.uv.height) * static_cast<float>(img->height)), 0, img->height - 1);
    return img->pixels[static_cast<std::size_t>(y * img->width + x)];
}

TEST(UiSpriteLibrary, HasEveryShapeAsAntiAliasedWhiteCoverage) {
    SpriteLibrary& lib = SpriteLibrary::Instance();
    const UITextureImage* atlas = UITextureRegistry::Find(lib.atlas());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->format, UITextureFormat::R8) << "white coverage needs no colour channels";
    for (const char* name : {"white", "rounded_rect", "circle", "ring", "star", "key", "coin", "chest", "gear", "home", "lock",
                             "arrow", "tick", "cross"}) {
        SCOPED_TRACE(name);
        // Stops here on a missing name, because the sprite is dereferenced next.
        ASSERT_TRUE(lib.Has(name));
        const Sprite& s = *lib.Get(name);
        EXPECT_EQ(s.texture, lib.atlas());
        EXPECT_GE(s.uv.xMin(), 0.0f);
        EXPECT_LE(s.uv.xMax(), 1.0f);
        EXPECT_LE(s.uv.yMax(), 1.0f);
        // Some pixels are fully covered, and edges have intermediate coverage.
        int opaque = 0, partial = 0;
        // The width serves for both axes, so the shapes are taken to be square.
        const int w = static_cast<int>(s.size.x);
        for (int i = 0; i < w; ++i) {
            // Reads each column but just every third row, which is plenty to meet both solid and
            // soft pixels.
            for (int j = 0; j < w; j += 3) {
                // The added half aims at the middle of a pixel: at a width of 100 the first sample
                // is at 0.005, not on the border at 0.
                const int a = AlphaAt(s, {(static_cast<float>(i) + 0.5f) / static_cast<float>(w), (static_cast<float>(j) + 0.5f) / static_cast<float>(w)});
                opaque += a == 255;
                partial += a > 0 && a < 255;
            }
        }
        EXPECT_GT(opaque, 0);
        // The plain white sprite is exempt because it need not have a soft edge.
        if (std::string(name) != "white") {
            EXPECT_GT(partial, 0);
        }
    }
    // Shapes where they should be.
    EXPECT_EQ(AlphaAt(*lib.Get("circle"), {0.5f, 0.5f}), 255);
    EXPECT_EQ(AlphaAt(*lib.Get("circle"), {0.01f, 0.01f}), 0);
    EXPECT_EQ(AlphaAt(*lib.Get("ring"), {0.5f, 0.5f}), 0);
    EXPECT_EQ(AlphaAt(*lib.Get("gear"), {0.5f, 0.5f}), 0);  // the hole
    // Full at the right end of the middle line and empty near the top left: the arrow points
    // right.
    EXPECT_EQ(AlphaAt(*lib.Get("arrow"), {0.9f, 0.5f}), 255);
    EXPECT_EQ(AlphaAt(*lib.Get("arrow"), {0.1f, 0.9f}), 0);
    EXPECT_EQ(AlphaAt(*lib.Get("rounded_rect"), {0.5f, 0.0f}), 255);   // straight edges reach the border
    EXPECT_EQ(AlphaAt(*lib.Get("rounded_rect"), {0.0f, 0.0f}), 0);     // corners are round
    EXPECT_EQ(lib.Get("rounded_rect")->border, glm::vec4(48));
    EXPECT_EQ(AlphaAt(*lib.white(), {0.5f, 0.5f}), 255);
}

TEST(UiSpriteLibrary, UnknownNamesAreReportedAndGameSpritesCanBeAdded) {
    // Has to exist before the lookup, as it is what catches the message.
    engine::LogCapture log;
    EXPECT_EQ(SpriteLibrary::Instance().Get("nope"), nullptr);
    EXPECT_TRUE(log.Contains("nope"));
    // A copy of the white sprite, so it refers to the same atlas area and needs no pixels of its
    // own.
    auto s = std::make_shared<Sprite>(*SpriteLibrary::Instance().white());
    s->name = "test_custom";
    // The library is shared by the whole process and nothing here removes the sprite again, so the
    // name must not clash with one used elsewhere.
    SpriteLibrary::Instance().Add(s);
    // Compares pointers: the library hands out the very object that was added.
    EXPECT_EQ(SpriteLibrary::Instance().Get("test_custom"), s);
}

}  // namespace

// A 9-slice cell said to be of one coverage is drawn without the atlas: every texel that bilinear
// sampling of the cell can reach (padding included) must hold that coverage.
TEST(UiSpriteLibrary, SlicedCellsOfOneCoverageMatchTheAtlas) {
    SpriteLibrary& lib = SpriteLibrary::Instance();
    EXPECT_FLOAT_EQ(lib.Get("rounded_rect")->centreCoverage, 1.0f);
    EXPECT_EQ(lib.Get("rounded_rect")->edgeCoverage, glm::vec4(1.0f)) << "only the corners are soft";
    EXPECT_FLOAT_EQ(lib.Get("rounded_frame")->centreCoverage, 0.0f);
    EXPECT_EQ(lib.Get("rounded_frame")->edgeCoverage, glm::vec4(-1.0f)) << "the stroke's edges are soft";
    EXPECT_LT(lib.Get("circle")->centreCoverage, 0.0f) << "no borders, no centre cell";
    const UITextureImage* atlas = UITextureRegistry::Find(lib.atlas());
    ASSERT_NE(atlas, nullptr);
    for (const std::string& name : lib.names()) {
        const Sprite& s = *lib.Get(name);
        if (s.texture != lib.atlas() || !s.hasBorder()) continue;
        // Turns uv back into whole texels. Rounding matters, since a product such as 63.9999 would
        // be cut to 63 and shift the whole comparison by one.
        const int x0 = static_cast<int>(std::lround(s.uv.xMin() * static_cast<float>(atlas->width)));
        const int y0 = static_cast<int>(std::lround(s.uv.yMin() * static_cast<float>(atlas->height)));
        const int size = static_cast<int>(s.size.x);
        // The border is stored as left, bottom, right, top.
        const int l = static_cast<int>(s.border.x), b = static_cast<int>(s.border.y);
        // The far borders become positions measured from the sprite's lower left: with a border of
        // 48 and a size of 128, the right cell would start at 80.
        const int r = size - static_cast<int>(s.border.z), t = size - static_cast<int>(s.border.w);
        // One of the five cells that can declare a coverage; the four corners have no such value
        // and are not listed.
        struct Cell {
            const char* name;
            float coverage;
            int xa, ya, xb, yb;  // texels, ends excluded
        };
        const Cell cells[] = {{"centre", s.centreCoverage, l, b, r, t},      {"left", s.edgeCoverage.x, 0, b, l, t},
                              {"bottom", s.edgeCoverage.y, l, 0, r, b},      {"right", s.edgeCoverage.z, r, b, size, t},
                              {"top", s.edgeCoverage.w, l, t, r, size}};
        for (const Cell& c : cells) {
            if (c.coverage < 0.0f) continue;
            SCOPED_TRACE(name + " " + c.name);
            const int want = static_cast<int>(std::lround(c.coverage * 255.0f));
            // Goes one texel beyond the cell on each side, as bilinear sampling blends neighbours:
            // a cell from 48 to 80 is checked from 47 through 80. At the sprite's outer edge this
            // reads its padding in the atlas.
            for (int y = c.ya - 1; y <= c.yb; ++y) {
                for (int x = c.xa - 1; x <= c.xb; ++x) {
                    // ASSERT ends the test at the first wrong texel instead of reporting
                    // thousands.
                    ASSERT_EQ(atlas->pixels[static_cast<std::size_t>((y0 + y) * atlas->width + x0 + x)], want) << x << "," << y;
                }
            }
        }
    }
}

// The middle square of a borderless sprite said to be of one coverage: every texel bilinear
// sampling of the square can reach holds it, and the square is as large as the shape allows.
TEST(UiSpriteLibrary, MiddleSquaresOfOneCoverageMatchTheAtlas) {
    SpriteLibrary& lib = SpriteLibrary::Instance();
    const Sprite& disc = *lib.Get("circle");  // radius 0.94 of the half size
    EXPECT_FLOAT_EQ(disc.innerCoverage, 1.0f);
    // A square inside a disc of radius r has side r times the root of 2, here 0.94 / 1.414 = 0.665
    // of the size. For a size of 100 that is about 66.5, and up to 6 may be lost.
    EXPECT_GT(disc.inner.width, disc.size.x * 0.94f / std::sqrt(2.0f) - 6.0f) << "nearly the inscribed square";
    EXPECT_FLOAT_EQ(lib.Get("ring")->innerCoverage, 0.0f) << "a ring's hole";
    EXPECT_LT(lib.Get("rounded_rect")->innerCoverage, 0.0f) << "a 9-sliced sprite has its own cells";
    const UITextureImage* atlas = UITextureRegistry::Find(lib.atlas());
    ASSERT_NE(atlas, nullptr);
    for (const std::string& name : lib.names()) {
        const Sprite& s = *lib.Get(name);
        if (s.texture != lib.atlas() || s.innerCoverage < 0.0f) continue;
        SCOPED_TRACE(name);
        const int want = static_cast<int>(std::lround(s.innerCoverage * 255.0f));
        const int x0 = static_cast<int>(std::lround(s.uv.xMin() * static_cast<float>(atlas->width)));
        const int y0 = static_cast<int>(std::lround(s.uv.yMin() * static_cast<float>(atlas->height)));
        // The inner rectangle is in texels from the sprite's own corner, so the atlas origin is
        // added below. The loop again runs one texel past each side: a square from 10 to 20 is
        // checked from 9 through 20.
        for (int y = static_cast<int>(s.inner.yMin()) - 1; y <= static_cast<int>(s.inner.yMax()); ++y) {
            for (int x = static_cast<int>(s.inner.xMin()) - 1; x <= static_cast<int>(s.inner.xMax()); ++x) {
                ASSERT_EQ(atlas->pixels[static_cast<std::size_t>((y0 + y) * atlas->width + x0 + x)], want) << x << "," << y;
            }
        }
    }
}
