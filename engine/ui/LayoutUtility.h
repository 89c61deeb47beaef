#pragma once
// Reads the layout sizes of an object from its ILayoutElement components (see LayoutInterfaces.h).
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, Axis axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);
    // An active LayoutElement with ignoreLayout.
    static bool IsIgnored(const RectTransform* rect);
};

}  // namespace engine::ui
