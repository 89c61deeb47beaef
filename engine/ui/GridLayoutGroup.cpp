/*
 * Gives each laid-out child a fixed-size cell; ApplyLayout writes the transforms and CellPosition
 * does the arithmetic from the child's index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<RectTransform*> GridLayoutGroup::Children() const { return LayoutUtility::LaidOutChildren(transform()); }

glm::vec2 GridLayoutGroup::CellPosition(int index) const {
    // At least one column, since index is divided by it.
    const int cols = std::max(1, columns);
    const auto* self = gameObject()->GetComponent<RectTransform>();
    const float width = self ? self->rect().width : 0.0f;
    const float block = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    // Negative when the block is wider than the group, so it sticks out equally on both sides.
    const float left = (width - block) * 0.5f;
    const int col = index % cols;
    const int row = index / cols;
    // With width 400, 3 columns, cells of 100 and spacing 10, left is 40 and index 4 lands at
    // (200, -160).
    return {left + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            -(static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> kids = Children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        // CellPosition returns cell centres measured from the top-left corner, which needs this
        // anchor and the centred pivot.
        c->SetAnchors({0, 1}, {0, 1});
        c->SetPivot({0.5f, 0.5f});
        c->SetSizeDelta(cellSize);
        c->SetAnchoredPosition(CellPosition(static_cast<int>(i)));
    }
}

}  // namespace engine::ui
