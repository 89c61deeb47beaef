#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0x0; keep a valid size so aspect ratios stay finite.
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Screen::Reset() {
    s_width = kDefaultWidth;
    s_height = kDefaultHeight;
    s_dpi = 96.0f;
    s_fullScreen = false;
}

}  // namespace engine
