#pragma once
// World points in track terms: distance along the spline, offset to the right of the centre line
// (across the banked road) and height above the road surface, the same frame elements are placed
// in. Built once from a finished spline by sampling it; a lookup searches the samples near a hint.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class BezierSpline;

class TrackProjection {
public:
    // The placement pose of a point on the spline: P - S'·x + U·y, looking along the track with the
    // banked up vector. Every element is placed in this frame.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 up{0, 1, 0};
        glm::vec3 side{1, 0, 0};  // banked, pointing left of travel
    };
    static Pose PlacementPose(const BezierSpline& spline, float distance, float positionX, float positionY);

    struct TrackPoint {
        float distance = 0;
        float lateral = 0;  // positive to the right of travel
        float height = 0;
    };

    void Build(const BezierSpline& spline, float step = 0.5f);
    bool empty() const { return m_samples.empty(); }
    float length() const { return m_length; }

    // Searches the samples within `window` of `hint`; a negative hint searches the whole track.
    TrackPoint Project(const glm::vec3& world, float hint = -1.0f, float window = 15.0f) const;

private:
    struct Sample {
        float distance;
        glm::vec3 point, tangent, side, up;  // side is banked and points left, as in element placement
    };
    std::vector<Sample> m_samples;
    float m_step = 0.5f;
    float m_length = 0;
};
