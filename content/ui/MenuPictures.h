#pragma once
// Small pictures of the home screen, painted in code at first use: a preview of each world theme
// (the city's towers under a warm sky, the sea's palm island) and the outlines of the world strip's
// cells (a plain one and a heavier one for the bonus level).
#include <vector>

#include "engine/ui/Sprite.h"

namespace Quillo::Content::MenuPictures {

// One picture per world, in the order the worlds come: City, then Water.
const std::vector<engine::ui::SpritePtr>& WorldPreviews();
// [0] a cell's outline, [1] the bonus cell's; white, nine-sliced, tinted by the image.
const std::vector<engine::ui::SpritePtr>& CellStrokes();
// Starts painting all of them on a worker thread, so the home screen's first frame finds them
// made (a caller that comes first waits for the painting under way).
void PaintAhead();

}  // namespace Quillo::Content::MenuPictures
