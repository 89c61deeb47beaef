#pragma once
// Small value types shared by the UI canvas: rectangles, the nine alignments, padding.
#include <glm/glm.hpp>

namespace engine::ui {

// Axis-aligned rectangle: x/y is the bottom-left corner (y grows upward).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rects hits both.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Point at normalised coordinates (0,0 bottom-left .. 1,1 top-right).
    glm::vec2 PointAt(glm::vec2 n) const { return {x + width * n.x, y + height * n.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where content sits inside a rectangle (texts and layout groups).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction from the bottom (1 upper,
// 0.5 middle, 0 lower) of an alignment.
inline glm::vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

}  // namespace engine::ui
