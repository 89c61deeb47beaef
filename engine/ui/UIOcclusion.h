#pragma once
// Fewer UI pixels blended for the same picture. A plain rectangle (untextured, one colour,
// axis-aligned) is cut around the opaque rectangles drawn after it, so a popup's veil and the
// screen's backdrop are not blended under the popup's window only to be painted over; and two plain
// rectangles stacked with nothing drawn between them blend once where they overlap, in the colour
// of both.
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

// Cuts, in place, across the lists in draw order (they share one screen). A rectangle keeps its
// command and colour; only the part no later opaque rectangle covers stays. The pixels on screen
// are the same as before.
void CutHiddenRectangles(std::vector<UIDrawList>& lists);

// Where a plain rectangle lies over an earlier one with nothing drawn between them (on a grid of
// 32 pixels), the earlier one is cut away and the later one draws BlendedOnce of the two there.
// Each rectangle takes part in one such pair at most. The picture is the same but for rounding.
void MergeStackedRectangles(std::vector<UIDrawList>& lists);

// The one colour that, blended over any background, gives what `under` then `over` give
// (straight alpha, source over).
glm::vec4 BlendedOnce(const glm::vec4& under, const glm::vec4& over);

}  // namespace engine::ui
