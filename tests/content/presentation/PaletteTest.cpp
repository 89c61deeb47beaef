// The colour-blind-safe gameplay colours stay apart for players with each common colour-vision
// deficiency. The deficiencies are simulated with the full-severity matrices of Machado, Oliveira
// and Fernandes (2009) on linear RGB; the difference is CIEDE2000 in CIELAB (D65). A difference
// of 40 is a plainly different colour at a glance, far above the 2-3 of a just-noticeable one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "game/core/GameAssets.h"
#include "game/core/ThemeProfile.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test::palette {

namespace {

using Mat = std::array<std::array<double, 3>, 3>;
using Vec = std::array<double, 3>;

struct Vision {
    const char* name;
    Mat m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// What a viewer with the given vision sees of an sRGB colour, in CIELAB.
Vec SeenLab(const glm::vec4& srgb, const Mat& m) {
    const Vec lin{Linear(srgb.r), Linear(srgb.g), Linear(srgb.b)};
    Vec s{};
    for (int i = 0; i < 3; ++i) s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double x = (0.4124 * s[0] + 0.3576 * s[1] + 0.1805 * s[2]) / 0.95047;
    const double y = 0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2];
    const double z = (0.0193 * s[0] + 0.1192 * s[1] + 0.9505 * s[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }
double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

double CIEDE2000(const Vec& p, const Vec& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cb7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cb7 / (cb7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    auto hue = [](double b, double a) { return (a == 0 && b == 0) ? 0.0 : std::fmod(Deg(std::atan2(b, a)) + 360.0, 360.0); };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2));
    const double lb = (p[0] + q[0]) / 2, cbp = (c1p + c2p) / 2;
    double hb = h1 + h2;
    if (c1p * c2p != 0) hb = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * std::cos(Rad(hb - 30)) + 0.24 * std::cos(Rad(2 * hb)) + 0.32 * std::cos(Rad(3 * hb + 6)) -
                     0.20 * std::cos(Rad(4 * hb - 63));
    const double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double cbp7 = std::pow(cbp, 7);
    const double rc = 2 * std::sqrt(cbp7 / (cbp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lb - 50) * (lb - 50) / std::sqrt(20 + (lb - 50) * (lb - 50));
    const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    const double rt = -std::sin(Rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

constexpr double kApart = 40.0;

}  // namespace

TEST(ColourBlindPalette, TheDifferenceFormulaMatchesPublishedPairs) {
    // Sharma, Wu and Dalal (2005), test data pairs 1, 7 and 17.
    EXPECT_NEAR(CIEDE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(CIEDE2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(CIEDE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(ColourBlindPalette, EveryThemesSlotsStayApartUnderEachCommonDeficiency) {
    GameHarness h;
    const auto& themes = h.content.assets->themes;
    ASSERT_FALSE(themes.empty());
    for (const ThemeProfile& theme : themes) {
        const auto& presets = theme.colorBlindColorTheme.colorPresets;
        ASSERT_EQ(presets.size(), theme.colorTheme.colorPresets.size()) << theme.name << ": one safe colour per slot";
        for (const Vision& v : kVisions) {
            for (std::size_t a = 0; a < presets.size(); ++a) {
                for (std::size_t b = a + 1; b < presets.size(); ++b) {
                    const double d = CIEDE2000(SeenLab(presets[a].mainColor, v.m), SeenLab(presets[b].mainColor, v.m));
                    EXPECT_GE(d, kApart) << theme.name << ", " << v.name << ": slots " << a << " and " << b;
                }
            }
        }
    }
}

// The test tells a palette that only looks safe from one that is: the well-known blue, orange and
// reddish purple trio falls together for protanopes and tritanopes.
TEST(ColourBlindPalette, AHueOnlyTrioFailsTheCheck) {
    const glm::vec4 trio[] = {{0.0f, 0.447f, 0.698f, 1}, {0.902f, 0.624f, 0.0f, 1}, {0.8f, 0.475f, 0.655f, 1}};
    double worst = 1e9;
    for (const Vision& v : kVisions) {
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) worst = std::min(worst, CIEDE2000(SeenLab(trio[a], v.m), SeenLab(trio[b], v.m)));
        }
    }
    EXPECT_LT(worst, kApart);
}

}  // namespace Quillo::test::palette
