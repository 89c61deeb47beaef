/*
 * Checks how a horizontal layout group divides a row's width among its children and sets their
 * heights. A test adds children with chosen minimum, preferred and flexible widths, adjusts the
 * group, and compares left edges and widths with values worked out by hand. Layout runs in
 * UpdateCanvases, so positions are read only after that call.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Widths in canvas units, except flexible, which is a weight for sharing out the surplus.
struct Item {
    float min, preferred, flexible;
};

class UiHorizontalLayoutGroupTest : public UiTest {
protected:
    // A row of 1000 x 100 with padding of 10 left, 20 right and 5 at top and bottom leaves 970 x
    // 90 for the children and the gaps between them.
    void SetUp() override {
        UiTest::SetUp();
        row = MakeRect("Row", canvas, {0, 0}, {1000, 100});
        group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->padding = {10, 20, 5, 5};
        group->spacing = 5;
        group->childControlWidth = true;
        group->childForceExpandWidth = false;
    }
    RectTransform* AddChild(const Item& item) {
        RectTransform* rt = MakeRect("Item", row);
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->minWidthValue = item.min;
        le->preferredWidthValue = item.preferred;
        le->flexibleWidthValue = item.flexible;
        le->preferredHeightValue = 40;
        return rt;
    }
    // (left edge relative to the row's left edge, width) of each child after a canvas update.
    std::vector<glm::vec2> Slots() {
        ui().UpdateCanvases();
        std::vector<glm::vec2> out;
        const float left = row->GetScreenRect().x;
        for (Transform* t : row->transform()->children()) {
            // Only inactive children are skipped. A child that ignores the layout still takes an
            // entry here, which matters for the indices the tests use.
            if (!t->gameObject()->activeSelf()) continue;
            const Rect r = t->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
            out.emplace_back(r.x - left, r.width);
        }
        return out;
    }
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
};

TEST_F(UiHorizontalLayoutGroupTest, SurplusIsSharedByFlexibleWidth) {
    AddChild({0, 100, 0});
    AddChild({0, 200, 1});
    AddChild({50, 150, 3});
    // 1000 - 30 padding - 10 spacing - 450 preferred = 510 over 4 flexible units.
    EXPECT_EQ(Slots(), (std::vector<glm::vec2>{{10, 100}, {115, 327.5f}, {447.5f, 532.5f}}));
    EXPECT_FLOAT_EQ(group->preferredWidth(), 490.0f);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 4.0f);
}

TEST_F(UiHorizontalLayoutGroupTest, WithoutFlexibleWidthTheRowIsAligned) {
    AddChild({0, 100, 0});
    AddChild({0, 200, 0});
    // Nothing is flexible, so the surplus of 970 - 305 = 665 stays empty, and the alignment puts
    // none, half or all of it before the first child.
    const struct {
        TextAnchor alignment;
        float firstLeft;
    } cases[] = {{TextAnchor::UpperLeft, 10}, {TextAnchor::MiddleCenter, 10 + 665 * 0.5f}, {TextAnchor::LowerRight, 10 + 665}};
    for (const auto& c : cases) {
        group->childAlignment = c.alignment;
        const auto slots = Slots();
        EXPECT_FLOAT_EQ(slots[0].x, c.firstLeft);
        EXPECT_FLOAT_EQ(slots[1].x, c.firstLeft + 105);
        EXPECT_FLOAT_EQ(slots[1].y, 200);
    }
}

TEST_F(UiHorizontalLayoutGroupTest, TooNarrowShrinksFromPreferredTowardMinimum) {
    AddChild({40, 100, 1});
    AddChild({60, 200, 0});
    row->SetSizeDelta({235, 100});  // half way between total minimum 135 and total preferred 335
    // Each child gets half of its own range: 40 + 60 / 2 = 70 and 60 + 140 / 2 = 130. The first
    // child's flexible weight plays no part when there is too little room.
    EXPECT_EQ(Slots(), (std::vector<glm::vec2>{{10, 70}, {85, 130}}));
    row->SetSizeDelta({50, 100});  // below the minimum: children keep their minimum and overflow
    // The children end at 55 + 60 = 115, well past the row's width of 50.
    EXPECT_EQ(Slots(), (std::vector<glm::vec2>{{10, 40}, {55, 60}}));
}

TEST_F(UiHorizontalLayoutGroupTest, HeightsFollowPreferenceFlexibilityAndAlignment) {
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* fixed = AddChild({0, 100, 0});
    RectTransform* tall = AddChild({0, 100, 0});
    tall->gameObject()->GetComponent<LayoutElement>()->flexibleHeightValue = 1;
    ui().UpdateCanvases();
    const Rect rowRect = row->GetScreenRect();
    const Rect a = fixed->GetScreenRect(), b = tall->GetScreenRect();
    EXPECT_FLOAT_EQ(a.height, 40);
    EXPECT_FLOAT_EQ(a.center().y, rowRect.center().y);  // padding top and bottom are equal
    // A flexible height fills what the padding leaves, 100 - 10 = 90, while the other child stays
    // at its preferred 40.
    EXPECT_FLOAT_EQ(b.height, 90);
    EXPECT_FLOAT_EQ(b.yMax(), rowRect.yMax() - 5);

    // Without height control a child keeps its own height.
    group->childControlHeight = false;
    // The layout still controls the width, so only the height is changed here.
    fixed->SetSizeDelta({fixed->sizeDelta().x, 30});
    ui().UpdateCanvases();
    EXPECT_FLOAT_EQ(fixed->GetScreenRect().height, 30);
}

TEST_F(UiHorizontalLayoutGroupTest, TextsTakeTheirPreferredWidthAndIgnoredOrInactiveChildrenDropOut) {
    auto* label = MakeGraphic<Text>("Label", row);
    label->SetFontSize(40);
    label->SetText("Play now");
    RectTransform* ignored = AddChild({0, 300, 0});
    ignored->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* hidden = AddChild({0, 300, 0});
    hidden->gameObject()->SetActive(false);
    AddChild({0, 100, 0});
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), 3u);  // label, ignored (not laid out but still active), last
    EXPECT_FLOAT_EQ(slots[0].y, label->preferredWidth());
    // Any rounding of the width below the preferred one would wrap the text into a second line.
    EXPECT_EQ(label->lineCount(), 1);  // exactly its preferred width: no wrap
    EXPECT_FLOAT_EQ(slots[2].x, 10 + label->preferredWidth() + 5);
    // There is a single gap of 5, so the ignored and the hidden child add neither their width nor
    // a spacing.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 30 + label->preferredWidth() + 5 + 100);
}

TEST_F(UiHorizontalLayoutGroupTest, ChildrenWithoutSizeControlKeepTheirWidthInExpandedSlots) {
    group->childControlWidth = false;
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperCenter;
    MakeRect("A", row, {0, 0}, {100, 50});
    MakeRect("B", row, {0, 0}, {300, 50});
    // Surplus 1000 - 435 = 565 split over two forced flexible units: slots of 382.5 and 582.5,
    // each child centred in its own.
    EXPECT_EQ(Slots(), (std::vector<glm::vec2>{{10 + 141.25f, 100}, {397.5f + 141.25f, 300}}));
}

}  // namespace
}  // namespace uitest
