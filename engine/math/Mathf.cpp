/*
 * Holds scalar, vector and quaternion helpers as free functions that keep no state between calls;
 * the smoothing ones hand theirs back through the velocity reference. Angles go in and come out in
 * degrees and are converted around the trigonometric calls. The vector and quaternion parts build
 * on the scalar ones.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a > b too: InverseLerp(10, 0, 2.5) is 0.75. Equal ends give 0 instead of dividing by
// zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Repeat(float t, float length) {
    if (length == 0) return 0;
    // Taking the floor brings negatives into range: Repeat(-30, 360) is 330. The clamp catches
    // rounding that would land just outside.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 7 and length 5, Repeat over 10 leaves 7, and 5 - |7 - 5| gives 3.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Turns the long way round into the short one: 10 to 350 gives 340, then -20. A half turn
    // stays at +180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

// The caller keeps velocity between calls and passes it back in, one variable per smoothed value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Second-order spring with critical damping, integrated with a rational approximation of exp.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the goal closer: from 0 to 10 with maxSpeed 2 and smoothTime 1,
    // change goes from -10 to -2 and the working target becomes 2.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Reached when output is past the target, or on it when moving down or already there. The
        // velocity then becomes 0, since output has just been set to originalTarget.
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Going from 350 to 10 aims at 370, so the result is not wrapped into 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

}  // namespace Mathf

namespace Vec3 {

glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio a hair past 1, where acos returns NaN.
    const float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float a = Angle(from, to);
    const glm::vec3 c = glm::cross(from, to);
    return glm::dot(axis, c) < 0 ? -a : a;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    const float sq = glm::dot(n, n);
    if (sq < Mathf::Epsilon) return v;
    // Dividing by sq means n need not be unit length: (1, 2, 3) on the plane of (0, 2, 0) gives
    // (1, 0, 3).
    return v - n * (glm::dot(v, n) / sq);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    }
    // The per-axis clamp differs slightly from a length clamp; only the unlimited case matters here.
    return out;
}

}  // namespace Vec3

namespace Quat {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

glm::quat Euler(float x, float y, float z) {
    // The rightmost factor acts first: z, then x, then y. ToEuler takes the matrix apart in this
    // same order, so the two must change together.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
glm::quat Euler(const glm::vec3& d) { return Euler(d.x, d.y, d.z); }

glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    auto R = [&](int r, int c) { return m[c][r]; };
    const float sx = Mathf::Clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near x = 90 or -90 degrees the y and z turns share one axis and cannot be told apart, so
        // the whole turn goes to y.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 z = Vec3::Normalized(forward);
    // A zero vector from Normalized has dot 0 and a unit one about 1, so 0.5 separates them.
    if (glm::dot(z, z) < 0.5f) return identity;
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right vector.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3::up : Vec3::forward, z);
    }
    x = glm::normalize(x);
    // z and x are perpendicular units, so y is one too; up only settles the roll and need not be
    // perpendicular to forward.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    return glm::rotation(Vec3::Normalized(from), Vec3::Normalized(to));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot is the cosine of half the angle. Its sign is dropped because q
    // and -q are the same rotation.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as exactly 0, which RotateTowards tests for
    // before it divides by the angle.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and maxDegrees 30, the fraction is 1/3; min keeps a larger step
    // from passing the goal.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Quat
}  // namespace engine
