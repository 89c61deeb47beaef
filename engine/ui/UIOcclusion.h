#pragma once
// Leaves out UI pixels nobody sees: a plain rectangle (untextured, one colour, axis-aligned) is cut
// around the opaque rectangles drawn after it, so a popup's veil and the screen's backdrop are not
// blended under the popup's window only to be painted over.
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

// Cuts, in place, across the lists in draw order (they share one screen). A rectangle keeps its
// command and colour; only the part no later opaque rectangle covers stays. The pixels on screen
// are the same as before.
void CutHiddenRectangles(std::vector<UIDrawList>& lists);

}  // namespace engine::ui
