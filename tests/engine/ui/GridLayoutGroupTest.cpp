#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"

namespace uitest {
namespace {

// Five cells in rows of two, the block centred in a 300-wide group: the last row starts at the left
// column, an inactive child takes no cell, and every child is sized to the cell.
TEST_F(UiTest, GridLayoutPlacesActiveChildrenRowByRowCentred) {
    RectTransform* grid = MakeRect("Grid", canvas, {0, 0}, {300, 400});
    auto* group = grid->gameObject()->AddComponent<GridLayoutGroup>();
    group->cellSize = {100, 50};
    group->spacing = {20, 10};
    group->columns = 2;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(MakeRect("Cell", grid, {0, 0}, {7, 7}));
    kids[2]->gameObject()->SetActive(false);
    ui().UpdateCanvases();
    const Rect g = grid->GetScreenRect();
    // (left, top) from the group's top-left, y down; the block is 220 wide, so it starts at 40.
    const std::vector<glm::vec2> expected{{40, 0}, {160, 0}, {40, 60}, {160, 60}, {40, 120}};
    std::size_t slot = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (i == 2) continue;
        const Rect r = kids[i]->GetScreenRect();
        EXPECT_FLOAT_EQ(r.width, 100);
        EXPECT_FLOAT_EQ(r.height, 50);
        EXPECT_NEAR(r.x - g.x, expected[slot].x, 1e-3);
        EXPECT_NEAR((g.y + g.height) - (r.y + r.height), expected[slot].y, 1e-3) << "cell " << slot;
        ++slot;
    }
}

}  // namespace
}  // namespace uitest
