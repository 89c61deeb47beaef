/*
 * Checks how a canvas gets its scale factor and how that factor turns canvas units into screen
 * pixels. A test sets up the scaler, hands ui() a screen size, then reads back the canvas's scale,
 * its size in units and the resulting screen rectangles. The expected numbers rest on a reference
 * of 1080 x 1920 units.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace uitest {
namespace {

// One row of the table. The match value has no effect on Expand and Shrink: at 1920 x 1080 a match
// of 0.5 would blend to 1, yet Expand expects the smaller ratio, 0.5625, and Shrink the larger,
// 1.7778.
struct ScalerCase {
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float scale;
};

class UiCanvasScalerTest : public UiTest {};

TEST_F(UiCanvasScalerTest, FitsThePortraitReferenceToTheScreen) {
    const ScalerCase cases[] = {
        {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
        // Landscape: width ratio 16/9, height ratio 9/16; their log blend at 0.5 is exactly 1.
        {{1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {{1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5625f},
        {{1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1920.0f / 1080.0f},
        {{1920, 1080}, ScreenMatchMode::Expand, 0.5f, 0.5625f},
        {{1920, 1080}, ScreenMatchMode::Shrink, 0.5f, 1920.0f / 1080.0f},
        // A taller phone: geometric mean of 1 and 2340/1920.
        {{1080, 2340}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2340.0f / 1920.0f)},
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        ui().SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The canvas measures itself in units, so 540 pixels at scale 0.5 are 1080 units.
        EXPECT_NEAR(canvas->size().x, c.screen.x / c.scale, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.screen.y / c.scale, 1e-2f);
        // World space below the canvas is screen pixels.
        const Rect r = RectTransform::Of(canvas->gameObject())->GetScreenRect();
        EXPECT_NEAR(r.x, 0, 1e-2f);
        EXPECT_NEAR(r.y, 0, 1e-2f);
        EXPECT_NEAR(r.width, c.screen.x, 1e-2f);
        EXPECT_NEAR(r.height, c.screen.y, 1e-2f);
    }
}

TEST_F(UiCanvasScalerTest, ResizeKeepsCornerAnchoredElementsInTheirCorner) {
    RectTransform* badge = MakeRect("Badge", canvas, {-10, -10}, {100, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    // With the pivot in the same corner as the anchors, the position (-10, -10) is the gap between
    // the badge's top-right corner and the canvas's. At scale 0.5 that gap is 5 pixels, so the
    // right edge lies at 540 - 5 = 535.
    badge->SetPivot({1, 1});

    ui().SetScreenSize({540, 960});
    Rect r = badge->GetScreenRect();
    EXPECT_FLOAT_EQ(r.xMax(), 535.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 955.0f);
    EXPECT_FLOAT_EQ(r.width, 50.0f);

    ui().SetScreenSize({1920, 1080});
    r = badge->GetScreenRect();
    EXPECT_FLOAT_EQ(r.xMax(), 1910.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 1070.0f);
    EXPECT_FLOAT_EQ(r.width, 100.0f);
}

TEST_F(UiCanvasScalerTest, ConstantPixelSizeFollowsTheDisplayScale) {
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2.0f);
    ui().SetScreenSize({1200, 900}, 1.5f);
    // The scaler's factor and the display scale multiply: 2 x 1.5 = 3, which leaves 1200 / 3 = 400
    // units of width.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
    EXPECT_FLOAT_EQ(canvas->size().x, 400.0f);

    // Without an enabled scaler the canvas's own factor applies.
    scaler->SetEnabled(false);
    canvas->SetScaleFactor(0.5f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // The display scale of 1.5 no longer takes part: 900 / 0.5 = 1800.
    EXPECT_FLOAT_EQ(canvas->size().y, 1800.0f);
}

}  // namespace
}  // namespace uitest
