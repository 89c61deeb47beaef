/*
 * Evaluates cubic and quadratic curves as weighted sums of their control points, keeping no state
 * between calls, and estimates a cubic's length without stepping along it.
 */
#include "game/track/Bezier.h"

#include <glm/geometric.hpp>

namespace {
// std::clamp would pass NaN through; a NaN parameter is treated as the curve's start.
float Clamp01(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
}  // namespace

glm::vec3 Bezier::GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                           float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 Bezier::GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                     const glm::vec3& p3, float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float Bezier::GetApproximateLenght(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                   const glm::vec3& p3) {
    // The chord is never longer than the true arc and the polygon never shorter, so their mean is
    // off by at most half the gap between them. Points (0,0), (0,1), (1,1), (1,0) have chord 1 and
    // polygon 3, giving 2.
    const float chord = glm::distance(p0, p3);
    const float polygon = glm::distance(p0, p1) + glm::distance(p1, p2) + glm::distance(p2, p3);
    return 0.5f * (chord + polygon);
}

glm::vec3 Bezier::GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

glm::vec3 Bezier::GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}
