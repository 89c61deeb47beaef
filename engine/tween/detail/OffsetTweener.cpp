/*
 * Builds the offset paths that punch and shake tweens follow. PunchPath computes a decaying sine
 * on demand, while ShakePath draws its random points once and then only interpolates, so each loop
 * of a shake replays the same motion. Both split eased time into the segments counted by
 * SwingCount, and CombineOffset applies the result to a rotation.
 */
#include "engine/tween/detail/OffsetTweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace engine::detail {

namespace {

// The product is cut to a whole number: 10 a second for 0.35 s gives 3, and for 0.1 s gives 1,
// raised to 2. Two is the least that leaves ShakePath a point between its fixed ends.
int SwingCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// A uniform z with a uniform angle spreads directions evenly over the sphere.
glm::vec3 RandomUnit() {
    const float z = CosmeticRandom().Range(-1.0f, 1.0f);
    const float a = CosmeticRandom().Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Keeps only the axes that shake, at unit length.
glm::vec3 Masked(const glm::vec3& v, const glm::vec3& mask) {
    const glm::vec3 m = v * mask;
    const float len = glm::length(m);
    // A vector with almost no length on the shaking axes cannot be normalised, so the first
    // shaking axis stands in; with none, the result is zero.
    if (len > 1e-6f) return m / len;
    for (int i = 0; i < 3; ++i) {
        if (mask[i] != 0.0f) {
            glm::vec3 axis(0.0f);
            axis[i] = 1.0f;
            return axis;
        }
    }
    return glm::vec3(0.0f);
}

glm::vec3 Turned(const glm::vec3& v, float maxDegrees, const glm::vec3& mask) {
    const float degrees = CosmeticRandom().Range(-maxDegrees, maxDegrees);
    // The axis is perpendicular to v, so v turns by the full angle before masking. It vanishes
    // when the two are parallel.
    const glm::vec3 axis = glm::cross(v, RandomUnit());
    const float len = glm::length(axis);
    if (len < 1e-6f || degrees == 0.0f) return Masked(v, mask);
    const glm::quat q = glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
    return Masked(q * v, mask);
}

}  // namespace

OffsetPath PunchPath(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    const int swings = SwingCount(duration, vibrato);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    return [punch, swings, back](float e) {
        const float x = e * static_cast<float>(swings);
        // Example with 4 swings at e = 0.375: x is 1.5, k is 1, the sine peaks at 1, size is 0.75
        // and the side is -back, giving -0.75 * back * punch.
        const int k = std::clamp(static_cast<int>(x), 0, swings - 1);
        const float within = x - static_cast<float>(k);
        const float size = static_cast<float>(swings - k) / static_cast<float>(swings);
        const float side = (k % 2 == 0) ? 1.0f : -back;
        return punch * (std::sin(within * Mathf::PI) * size * side);
    };
}

OffsetPath ShakePath(const glm::vec3& strength, float duration, int vibrato, float randomness, bool fadeOut) {
    const int segments = SwingCount(duration, vibrato);
    const glm::vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                         strength.z != 0.0f ? 1.0f : 0.0f);
    // The first and last points stay zero because the loop fills only those between. With 4
    // segments and fading, their sizes are 0.75, 0.5 and 0.25.
    std::vector<glm::vec3> points(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    glm::vec3 dir = Masked(RandomUnit(), mask);
    for (int i = 1; i < segments; ++i) {
        if (i > 1) dir = Turned(-dir, spread, mask);
        const float size = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        points[static_cast<std::size_t>(i)] = strength * dir * size;
    }
    return [points = std::move(points), segments](float e) {
        const float x = e * static_cast<float>(segments);
        const int k = std::clamp(static_cast<int>(x), 0, segments - 1);
        const float within = x - static_cast<float>(k);
        const auto i = static_cast<std::size_t>(k);
        return points[i] + (points[i + 1] - points[i]) * within;
    };
}

glm::quat CombineOffset(const glm::quat& start, const glm::vec3& offsetDegrees) {
    return start * Quat::Euler(offsetDegrees);
}

}  // namespace engine::detail
