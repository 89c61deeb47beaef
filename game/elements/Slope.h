#pragma once
// A ramp: a track box whose top rises linearly from its underside to its full height along its
// length, or falls when configured with a negative length (then m_inverted: high end first).
#include <glm/vec4.hpp>

#include "game/elements/TrackBox.h"

namespace Quillo {

class Slope : public TrackBox {
public:
    using TrackBox::Configure;
    void Configure(float positionX, float positionY, float positionZ, float length, float width, float height,
                   const BezierSpline& spline) override;
    void GenerateMesh(const BezierSpline& spline) override;
    // As the platform's limits, with the top at the slope's height at playerDist (not clamped: the
    // level asks only while the player is over the slope).
    glm::vec4 GetLimmits(float xMin, float xMax, float posX, float posY, float playerDist, float playerHeight) const;

    bool inverted() const { return m_inverted; }

private:
    // Share of the full height reached `along` units after the start.
    float HeightFraction(float along) const;

    bool m_inverted = false;
};

}  // namespace Quillo
