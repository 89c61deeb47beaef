#pragma once
// Reads the layout sizes of an object from its ILayoutElement components (see LayoutInterfaces.h).
#include <vector>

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
    // The children a layout group places: active, with a rectangle, not ignoring layout; in order.
    static std::vector<RectTransform*> LaidOutChildren(const Transform* parent);
};

}  // namespace engine::ui
