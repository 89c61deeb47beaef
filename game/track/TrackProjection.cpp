/*
 * Samples a spline's banked frame at even steps, then expresses a world point as distance, lateral
 * offset and height by measuring it along the axes of the nearest sample. Build fills the table
 * that Project searches, and both share the frame of PlacementPose, so placing an element and
 * looking it up agree on signs.
 */
#include "game/track/TrackProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Mathf.h"
#include "game/track/BezierSpline.h"

// The side vector is the spline normal turned about the tangent by the bank angle, and up follows
// from those two. Side points left, hence the minus that makes a positive positionX go right.
TrackProjection::Pose TrackProjection::PlacementPose(const BezierSpline& spline, float d, float positionX,
                                                     float positionY) {
    const glm::vec3 p = spline.GetPointInWorldFromdist(d);
    const glm::vec3 t = spline.GetDirectionFromDist(d);
    const float a = spline.GetAngleFromdist(d);
    const glm::vec3 s = spline.GetNormalFromdist(d);
    const glm::vec3 banked = engine::Quat::AngleAxis(a, t) * s;
    const glm::vec3 up = glm::cross(banked, t);
    Pose pose;
    pose.position = p - banked * positionX + up * positionY;
    pose.rotation = engine::Quat::LookRotation(t, up);
    pose.up = up;
    pose.side = banked;
    return pose;
}

void TrackProjection::Build(const BezierSpline& spline, float step) {
    m_samples.clear();
    // The floor keeps the divisions by m_step here and in Project finite for a zero or negative
    // step.
    m_step = std::max(0.05f, step);
    m_length = spline.TotalLength();
    // The extra sample puts the last one on the very end: length 10.2 with step 0.5 gives 21 + 1 =
    // 22 samples, the last clamped from 10.5 to 10.2.
    const int count = static_cast<int>(std::ceil(m_length / m_step)) + 1;
    m_samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float d = std::min(m_length, static_cast<float>(i) * m_step);
        const auto pose = PlacementPose(spline, d, 0.0f, 0.0f);
        m_samples.push_back({d, pose.position, spline.GetDirectionFromDist(d), pose.side, pose.up});
    }
}

TrackProjection::TrackPoint TrackProjection::Project(const glm::vec3& world, float hint, float window) const {
    if (m_samples.empty()) return {};
    std::size_t first = 0, last = m_samples.size() - 1;
    if (hint >= 0.0f) {
        const auto index = [this](float d) {
            // Clamped before the cast, because a negative float has no defined unsigned value:
            // hint 5 with window 15 starts at sample 0.
            return static_cast<std::size_t>(std::clamp(d / m_step, 0.0f, static_cast<float>(m_samples.size() - 1)));
        };
        first = index(hint - window);
        last = index(hint + window);
    }
    std::size_t best = first;
    float bestDistance = 1e30f;
    for (std::size_t i = first; i <= last; ++i) {
        const glm::vec3 v = world - m_samples[i].point;
        const float d2 = glm::dot(v, v);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = i;
        }
    }
    const Sample& s = m_samples[best];
    const glm::vec3 v = world - s.point;
    // The tangent term refines the distance between samples. It is not clamped, so a point beyond
    // either end can yield a distance below 0 or above the length.
    return {s.distance + glm::dot(v, s.tangent), -glm::dot(v, s.side), glm::dot(v, s.up)};
}
