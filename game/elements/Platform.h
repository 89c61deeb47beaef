#pragma once
// A box that follows the track: on the road a block to steer around or climb onto, raised above it
// (positionY > 0) a deck the player can land on, also beside the road. The far end is left open.
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "game/elements/TrackBox.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class Platform : public TrackBox {
public:
    // Optional sign on the front of a box standing on the road, pointing to the side the runner can
    // pass (authored pointing right, facing the runner). A box on the road only steers the runner
    // aside, never kills it: the sign says so at a glance. Hidden on raised decks.
    engine::Ref<engine::GameObject> m_sideHint;

    using TrackBox::Configure;
    void Configure(float positionX, float positionY, float positionZ, float length, float width, float height,
                   const BezierSpline& spline) override;
    void GenerateMesh(const BezierSpline& spline) override;
    // (lateral minimum, lateral maximum, floor, ceiling) for a player at lateral posX, height posY.
    glm::vec4 GetLimits(float xMin, float xMax, float posX, float posY, float playerDist, float playerHeight) const;
};

}  // namespace Quillo
