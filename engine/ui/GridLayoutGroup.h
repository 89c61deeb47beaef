#pragma once
// Places its active children in cells of one size, row after row with a fixed number of columns,
// the block of cells centred at the top of its rectangle. Children are anchored at the group's
// top-left and sized to the cell by the group.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class RectTransform;

class GridLayoutGroup : public Component, public ILayoutController {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    int columns = 1;

    void ApplyLayout() override;
    // Where the child at `index` goes, from the group's top-left corner (y down is negative).
    glm::vec2 CellPosition(int index) const;

private:
    std::vector<RectTransform*> Children() const;
};

}  // namespace engine::ui
