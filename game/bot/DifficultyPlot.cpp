/*
 * Draws the difficulty curve as a bitmap and writes it out as a PNG. Canvas owns the pixels, and
 * its lines, discs and letters all come down to single dots. DrawDifficultyPlot maps levels and
 * scores to pixels, then paints from back to front: theme bands, grid, theme marks, block means,
 * curve, axes and key. A dot overwrites what was there without blending, so that order decides
 * what stays visible. The points are expected in rising level order, since the first and last ones
 * set the horizontal range.
 */
#include "game/bot/DifficultyPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"

namespace Quillo::Bot {

namespace {

using Colour = glm::u8vec4;

// A 5x7 pixel alphabet for the labels: enough letters for the plot's words, the digits and a dash.
// Each glyph is seven rows, the high bit of five the leftmost pixel.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
// A character with no entry here, such as a space, a lowercase letter or J, Q, X and Z, is drawn
// as a blank of the same width, so a new label may need its glyph added first.
constexpr Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},     {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},    {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},      {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}},
    {'F', {31, 16, 16, 30, 16, 16, 16}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},
    {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'Y', {17, 17, 10, 4, 4, 4, 4}},    {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},
};

class Canvas {
public:
    // Four bytes a pixel, all set to 255: the canvas starts opaque white.
    Canvas(int width, int height) {
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    }

    // Every shape ends here, so whatever runs past the edge is cut off instead of landing outside
    // the pixel buffer or wrapping into the next row.
    void Dot(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        for (int k = 0; k < 4; ++k) image.pixels[i + static_cast<std::size_t>(k)] = c[k];
    }
    // Both corners are included and may come in either order: 3 to 5 fills three columns.
    void Fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
        }
    }
    // A line `thickness` pixels wide; every `dash` pixels on and off when dashed.
    void Line(float x0, float y0, float x1, float y1, Colour c, int thickness = 1, int dash = 0) {
        // The extra step keeps the count at 1 or more, so a line whose ends coincide doesn't
        // divide by zero below, and steps stay under a pixel apart, leaving no gaps.
        const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
        const int half = thickness / 2;
        for (int s = 0; s <= steps; ++s) {
            if (dash > 0 && (s / dash) % 2 == 1) continue;
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // An even thickness leans up and left: 2 covers x - 1 and x, while 3 covers x - 1 to x
            // + 1.
            Fill(x - half, y - half, x - half + thickness - 1, y - half + thickness - 1, c);
        }
    }
    void Disc(float cx, float cy, float r, Colour c) {
        // The casts drop fractions, so the box is a pixel wider on each side and the distance test
        // alone decides the edge.
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
                if (dx * dx + dy * dy <= r * r) Dot(x, y, c);
            }
        }
    }
    // Each character takes five columns and a gap, less the gap after the last: "100" at scale 2
    // is 3 * 12 - 2 = 34 pixels.
    static int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }
    // Text with its top left at (x, y), each font pixel `scale` pixels square.
    void Text(int x, int y, const std::string& text, int scale, Colour c) {
        for (const char ch : text) {
            for (const Glyph& g : kGlyphs) {
                if (g.c != ch) continue;
                for (int row = 0; row < 7; ++row) {
                    for (int col = 0; col < 5; ++col) {
                        if (g.rows[row] & (16 >> col)) Fill(x + col * scale, y + row * scale, x + (col + 1) * scale - 1, y + (row + 1) * scale - 1, c);
                    }
                }
            }
            // Moves on whether or not a glyph was found, which keeps the text in step with
            // TextWidth.
            x += 6 * scale;
        }
    }

    engine::Image image;
};

constexpr Colour kInk{40, 40, 48, 255};
constexpr Colour kGrid{222, 222, 228, 255};
constexpr Colour kCity{236, 232, 224, 255};
constexpr Colour kWater{218, 236, 246, 255};
constexpr Colour kThemeMark{120, 120, 140, 255};
constexpr Colour kCurve{40, 90, 190, 255};
constexpr Colour kLesson{40, 160, 80, 255};
constexpr Colour kMean{230, 120, 30, 255};

}  // namespace

engine::Image DrawDifficultyPlot(const std::vector<CurvePoint>& curve, int width, int height) {
    Canvas canvas(width, height);
    const int left = 90, right = width - 30, top = 70, bottom = height - 80;
    // Starting from 10 keeps yMax above zero for an empty curve or one of all zeros, as yOf
    // divides by it.
    float highest = 10.0f;
    for (const CurvePoint& p : curve) highest = std::max(highest, p.score);
    // The top of the scale is the next multiple of ten: 43.2 gives 50, and 40 stays 40.
    const float yMax = std::ceil(highest / 10.0f) * 10.0f;
    const int first = curve.empty() ? 1 : curve.front().level, last = curve.empty() ? 1 : curve.back().level;
    const float span = static_cast<float>(std::max(1, last - first + 1));
    // Each level has a slot of equal width and sits in its middle; level - 0.5 and level + 0.5 are
    // the slot's edges. With levels 1 to 50 and a width of 1000, a slot is 880 / 50 = 17.6 pixels,
    // so level 1 is at 98.8 and its left edge at 90.
    const auto xOf = [&](float level) { return static_cast<float>(left) + (level - static_cast<float>(first) + 0.5f) / span * static_cast<float>(right - left); };
    // Rows count downward, so a score of 0 lies on the bottom axis and yMax at the top.
    const auto yOf = [&](float score) { return static_cast<float>(bottom) - score / yMax * static_cast<float>(bottom - top); };

    // Theme bands behind everything, a dashed mark where the theme changes.
    for (const CurvePoint& p : curve) {
        const float x0 = xOf(static_cast<float>(p.level) - 0.5f), x1 = xOf(static_cast<float>(p.level) + 0.5f);
        // Bands of consecutive levels share their border column, so rounding leaves no white seam;
        // the later band wins it.
        canvas.Fill(static_cast<int>(x0), top, static_cast<int>(x1), bottom, p.water ? kWater : kCity);
    }
    for (float s = 0.0f; s <= yMax + 0.01f; s += 10.0f) {
        canvas.Line(static_cast<float>(left), yOf(s), static_cast<float>(right), yOf(s), kGrid);
        const std::string label = fmt::format("{}", static_cast<int>(s));
        // Right-aligned 12 pixels short of the axis; 7 is half the height of a label at scale 2,
        // which centres it on its grid line.
        canvas.Text(left - 12 - Canvas::TextWidth(label, 2), static_cast<int>(yOf(s)) - 7, label, 2, kInk);
    }
    for (const CurvePoint& p : curve) {
        if (!p.newTheme) continue;
        // The mark stands on the edge between the previous level's slot and this one.
        const float x = xOf(static_cast<float>(p.level) - 0.5f);
        canvas.Line(x, static_cast<float>(top), x, static_cast<float>(bottom), kThemeMark, 2, 6);
    }

    // The mean of each block of ten.
    for (int block = (first - 1) / 10; block <= (last - 1) / 10; ++block) {
        // Levels 1 to 10 are block 0 and 11 to 20 block 1, the same blocks CurveFaults compares
        // for levels numbered from 1.
        float sum = 0.0f;
        int count = 0;
        for (const CurvePoint& p : curve) {
            if ((p.level - 1) / 10 == block) sum += p.score, ++count;
        }
        // A block that falls in a gap between level numbers has no mean to draw.
        if (count == 0) continue;
        const float y = yOf(sum / static_cast<float>(count));
        // The bar is cut to the levels shown: if the last is 34, the fourth block's bar runs from
        // the left edge of 31 to the right edge of 34.
        const float from = xOf(static_cast<float>(std::max(first, block * 10 + 1)) - 0.5f);
        const float to = xOf(static_cast<float>(std::min(last, block * 10 + 10)) + 0.5f);
        canvas.Line(from, y, to, y, kMean, 3);
    }

    for (std::size_t i = 1; i < curve.size(); ++i) {
        canvas.Line(xOf(static_cast<float>(curve[i - 1].level)), yOf(curve[i - 1].score),
                    xOf(static_cast<float>(curve[i].level)), yOf(curve[i].score), kCurve, 2);
    }
    // Drawn after the segments so the dots cover the joints.
    for (const CurvePoint& p : curve) canvas.Disc(xOf(static_cast<float>(p.level)), yOf(p.score), 5.0f, p.lesson ? kLesson : kCurve);

    // Axes, level numbers every five, titles and the key.
    canvas.Line(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left), static_cast<float>(bottom), kInk, 2);
    canvas.Line(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right), static_cast<float>(bottom), kInk, 2);
    for (const CurvePoint& p : curve) {
        // The first level is labelled even when it isn't a multiple of five: 1, 5, 10 and so on.
        if (p.level != first && p.level % 5 != 0) continue;
        const float x = xOf(static_cast<float>(p.level));
        canvas.Line(x, static_cast<float>(bottom), x, static_cast<float>(bottom + 6), kInk, 2);
        const std::string label = fmt::format("{}", p.level);
        canvas.Text(static_cast<int>(x) - Canvas::TextWidth(label, 2) / 2, bottom + 12, label, 2, kInk);
    }
    canvas.Text(left + (right - left - Canvas::TextWidth("LEVEL", 2)) / 2, bottom + 42, "LEVEL", 2, kInk);
    canvas.Text(left, 20, "DIFFICULTY SCORE", 3, kInk);
    // The title ends at 375 and the key starts at width - 590, so they keep apart from a width of
    // 965 up.
    int keyX = right - 560;
    // Each call draws one entry and moves keyX past it, so the calls' order is the order on
    // screen: CITY takes 24 + 46 + 28 = 98 pixels before WATER begins.
    const auto key = [&](Colour c, const std::string& text, bool disc) {
        if (disc) {
            canvas.Disc(static_cast<float>(keyX + 8), 34.0f, 6.0f, c);
        } else {
            canvas.Fill(keyX, 27, keyX + 16, 41, c);
        }
        canvas.Text(keyX + 24, 28, text, 2, kInk);
        keyX += 24 + Canvas::TextWidth(text, 2) + 28;
    };
    key(kCity, "CITY", false);
    key(kWater, "WATER", false);
    key(kLesson, "LESSON", true);
    key(kMean, "BLOCK MEAN", false);
    return canvas.image;
}

// Uses the default image size and passes on WritePng's result.
bool WriteDifficultyPlot(const std::string& file, const std::vector<CurvePoint>& curve) {
    return engine::Screenshot::WritePng(file, DrawDifficultyPlot(curve));
}

}  // namespace Quillo::Bot
