#pragma once
// Conversions between screen pixels and rectangles. Screen points are in pixels with the origin at
// the bottom-left corner and y up (the platform layer converts from window coordinates). Canvases
// are screen-space overlays, so no camera is involved.
#include <glm/glm.hpp>

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
public:
    // The screen point in the rectangle's local space (the pivot is at (0, 0)). False when the
    // rectangle is seen edge-on or has a zero scale, and `local` is left untouched.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 screenPoint, glm::vec2& local);
    static bool RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 screenPoint);

    // The same, trusting that the transforms are already up to date (raycasts after a canvas update).
    static bool ScreenToLocalNoRefresh(const RectTransform* rect, glm::vec2 screenPoint, glm::vec2& local);
};

}  // namespace engine::ui
