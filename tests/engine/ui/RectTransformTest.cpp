/*
 * Checks how anchors, pivot, offsets and the transform together decide where a rectangle lands on
 * screen, and how screen points are mapped back into it. The tests hang children under one 400 x
 * 200 parent in the middle of the screen, so expected numbers can be worked out by hand from its
 * edges, with y growing upwards. Values are set and the rectangle is read back at once, without
 * stepping the world, so a getter has to reflect the latest change to the child or to its parent.
 */
#include "UiFixture.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

namespace uitest {
namespace {

class UiRectTransformTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // 400 x 200 in the middle of the 1080 x 1920 screen: x 340..740, y 860..1060.
        parent = MakeRect("Parent", canvas, {0, 0}, {400, 200});
    }
    RectTransform* parent = nullptr;
};

// One row of the placement table: the layout inputs and the screen rectangle expected from them,
// given as left, bottom, width and height.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
};

TEST_F(UiRectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // The size is the anchor span plus sizeDelta, and the pivot is placed at the matching point of
    // the anchor box plus anchoredPosition. For the stretch with insets that gives 400 - 20 = 380
    // by 200 - 40 = 160 around (540, 960), so the left edge is 540 - 190 = 350 and the bottom 960
    // - 80 = 880.
    const AnchorCase cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {350, 880, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {630, 990, 100, 50}},
        {"pivot centred on top-left anchor", {0, 1}, {0, 1}, {.5f, .5f}, {0, 0}, {100, 50}, {290, 1035, 100, 50}},
        {"stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {"horizontal stretch hanging from the middle", {0, .5f}, {1, .5f}, {.5f, 1}, {0, 0}, {0, 30}, {340, 930, 400, 30}},
        {"anchor box with offset", {.25f, .25f}, {.75f, .75f}, {0, 0}, {5, 5}, {0, 0}, {445, 915, 200, 100}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        const Rect r = rt->GetScreenRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(r.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(r.width, c.screen.width, 1e-3f);
        EXPECT_NEAR(r.height, c.screen.height, 1e-3f);
        // The local rectangle is placed around the pivot.
        EXPECT_NEAR(rt->rect().x, -c.pivot.x * c.screen.width, 1e-3f);
        // The rectangle hanging from the middle has pivot y 1 and height 30, so its local y is
        // -30: it lies wholly below its pivot.
        EXPECT_NEAR(rt->rect().y, -c.pivot.y * c.screen.height, 1e-3f);
    }
}

TEST_F(UiRectTransformTest, StretchedChildFollowsItsParent) {
    RectTransform* child = MakeRect("Child", parent);
    child->Stretch({10, 20, 30, 40});  // left, right, top, bottom
    // Offsets are measured from the anchors towards the upper right, so right and top insets turn
    // negative in offsetMax.
    EXPECT_EQ(child->offsetMin(), glm::vec2(10, 40));
    EXPECT_EQ(child->offsetMax(), glm::vec2(-20, -30));
    Rect r = child->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 350);
    EXPECT_FLOAT_EQ(r.y, 900);
    EXPECT_FLOAT_EQ(r.width, 370);
    EXPECT_FLOAT_EQ(r.height, 130);

    // The parent now spans x 240..840 and y 810..1110; the insets stay, so the child starts at 240
    // + 10 and is 600 - 10 - 20 = 570 wide.
    parent->SetSizeDelta({600, 300});
    r = child->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 250);
    EXPECT_FLOAT_EQ(r.width, 570);
    EXPECT_FLOAT_EQ(r.yMax(), 1110 - 30);

    // Moves the upper right corner onto the parent's own, at x 840, and must leave the opposite
    // corner alone.
    child->SetOffsetMax({0, 0});
    EXPECT_FLOAT_EQ(child->GetScreenRect().xMax(), 840);
    EXPECT_EQ(child->offsetMin(), glm::vec2(10, 40));
    // While the anchors span the parent's 600, a width of 100 means a sizeDelta.x of 100 - 600 =
    // -500, so setting sizeDelta to 100 would not do the same.
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
}

TEST_F(UiRectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* child = MakeRect("Child", parent, {10, 0}, {50, 50});
    child->GetScreenRect();
    const glm::vec3 lp = child->transform()->localPosition();
    // Moving the transform directly has to be carried back into the layout value: (10, 0) plus
    // (30, -5) is (40, -5). Otherwise the next layout would undo the move.
    child->transform()->SetLocalPosition(lp + glm::vec3(30, -5, 0));
    EXPECT_EQ(child->anchoredPosition(), glm::vec2(40, -5));

    // Keeping the world position across a re-parent keeps the rectangle where it was on screen.
    const Rect before = child->GetScreenRect();
    child->transform()->SetParent(canvas->transform(), true);
    const Rect after = child->GetScreenRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(UiRectTransformTest, WorldCornersFollowRotationAndScale) {
    RectTransform* child = MakeRect("Child", parent, {0, 0}, {100, 50});
    child->transform()->SetLocalEulerAngles({0, 0, 90});
    child->transform()->SetLocalScale({2, 2, 1});
    const auto c = child->GetWorldCorners();
    // Bottom-left (-50, -25) turned a quarter counter-clockwise and doubled: (50, -100) from the centre.
    EXPECT_NEAR(c[0].x, 540 + 50, 1e-3f);
    EXPECT_NEAR(c[0].y, 960 - 100, 1e-3f);
    // Corner 2 is opposite corner 0: (50, 25) doubled and turned becomes (-50, 100).
    EXPECT_NEAR(c[2].x, 540 - 50, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 + 100, 1e-3f);

    glm::vec2 local;
    // The way back undoes both steps: the offset (-20, 80) halves to (-10, 40), and a quarter turn
    // clockwise gives (40, 10).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {540 - 20, 960 + 80}, local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    // After the turn the shape reaches 50 to each side and 100 up and down, so an offset of (-40,
    // 95) is just inside and one of 60 to the side is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {540 - 40, 960 + 95}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {540 + 60, 960}));
}

TEST_F(UiRectTransformTest, ScreenToLocalFailsForDegenerateRectangles) {
    RectTransform* child = MakeRect("Child", parent);
    // A marker value that shows whether a failed conversion writes to its output.
    glm::vec2 local{7, 7};
    // With x and y scaled to zero all local points fall together, so no single local point belongs
    // to a screen position.
    child->transform()->SetLocalScale({0, 0, 1});  // popups open from scale 0
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {540, 960}, local));
    child->transform()->SetLocalScale({1, 1, 1});
    // Turned a quarter about y, the rectangle's plane runs along the viewing direction and has no
    // single crossing point with it.
    child->transform()->SetLocalEulerAngles({0, 90, 0});  // seen edge-on
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {540, 960}, local));
    EXPECT_EQ(local, glm::vec2(7, 7));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {540, 960}, local));
}

}  // namespace
}  // namespace uitest
