#pragma once
// A box that follows the track: on the road a block to steer around or climb onto, raised above it
// (positionY > 0) a deck the player can land on, also beside the road. The far end is left open.
#include <glm/vec4.hpp>

#include "game/track/TrackBox.h"

namespace Quillo {

class Platform : public TrackBox {
public:
    void GenerateMesh(const BezierSpline& spline) override;
    // (lateral minimum, lateral maximum, floor, ceiling) for a player at lateral posX, height posY.
    glm::vec4 GetLimits(float xMin, float xMax, float posX, float posY, float playerDist, float playerHeight) const;
};

}  // namespace Quillo
