#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenToLocalNoRefresh(const RectTransform* rect, glm::vec2 p, glm::vec2& local) {
    if (!rect) return false;
    const glm::mat4& m = rect->transform()->localToWorldMatrix();
    const glm::vec3 ax(m[0]), ay(m[1]), origin(m[3]);
    const glm::vec3 n = glm::cross(ax, ay);
    // Edge-on (within float noise of a quarter turn), or collapsed by a zero scale.
    if (std::abs(n.z) <= 1e-5f * glm::length(n) || glm::length(n) == 0.0f) return false;
    // Where the screen ray through p (along z) meets the rectangle's plane.
    const float z = origin.z - (n.x * (p.x - origin.x) + n.y * (p.y - origin.y)) / n.z;
    const glm::vec4 l = glm::inverse(m) * glm::vec4(p.x, p.y, z, 1.0f);
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = glm::vec2(l.x, l.y);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 p, glm::vec2& local) {
    if (!rect) return false;
    rect->ApplyChain();
    return ScreenToLocalNoRefresh(rect, p, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 p) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, p, local) && rect->rect().Contains(local);
}

}  // namespace engine::ui
