#pragma once
// Closed-form Bezier evaluation on raw control points. Every track query ends here, so these stay
// branch-light and allocation-free.
#include <glm/vec3.hpp>

class Bezier {
public:
    Bezier() = delete;

    // Cubic point and first derivative; t is clamped to [0, 1].
    static glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                              float t);
    static glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                        const glm::vec3& p3, float t);
    // Mean of the chord and the control polygon: cheap, and what every spline distance is built on.
    static float GetApproximateLenght(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3);

    // Quadratic forms, kept for authoring. The point clamps t, the derivative does not.
    static glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
    static glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
};
