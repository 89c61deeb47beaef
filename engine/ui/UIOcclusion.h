#pragma once
// Fewer UI pixels blended for the same picture. A plain rectangle (untextured, one colour,
// axis-aligned) is cut around the opaque rectangles drawn after it, so a popup's veil and the
// screen's backdrop are not blended under the popup's window only to be painted over; and two plain
// rectangles stacked with nothing drawn between them blend once where they overlap, in the colour
// of both.
#include <vector>

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

// Cuts, in place, across the lists in draw order (they share one screen). Triangles of any kind
// that a later opaque rectangle covers wholly are left out (and commands of one texture that meet
// after that become one); a plain rectangle keeps its command and colour, and only the part no
// later opaque rectangle covers stays. The pixels on screen are the same as before.
void CutHiddenRectangles(std::vector<UIDrawList>& lists);

// Whether a shape within lo..hi (screen pixels) reaches only pixels that `r` covers, when its
// picture may spread `spread` pixels further. A pixel is reached where its centre lies in a
// triangle, so one pixel in from the edges is inside whatever the rounding.
bool Hides(const Rect& r, glm::vec2 lo, glm::vec2 hi, float spread = 0.0f);

// Where a plain rectangle lies over an earlier one with nothing drawn between them (on a grid of
// 32 pixels), the earlier one is cut away and the later one draws BlendedOnce of the two there.
// Each rectangle takes part in one such pair at most. The picture is the same but for rounding.
void MergeStackedRectangles(std::vector<UIDrawList>& lists);

// The screen rectangles (pixels, origin bottom-left) that the lists' opaque commands paint over
// wholly, into `out`: nothing drawn before the UI shows inside them. Only lists laid out for a
// screen of `screen` pixels count, and only rectangles of at least kMinOpaquePixels.
void OpaqueRectangles(const std::vector<UIDrawList>& lists, glm::vec2 screen, std::vector<Rect>& out);

// The one colour that, blended over any background, gives what `under` then `over` give
// (straight alpha, source over).
glm::vec4 BlendedOnce(const glm::vec4& under, const glm::vec4& over);

}  // namespace engine::ui
