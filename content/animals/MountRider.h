#pragma once
// Sits the character's body on its mount: the seat follows the current mount's "Model/Seat" point,
// so the rider changes height when the mount is replaced and bobs with its stride. The rest of the
// tower stands over the rider, so the rider stays in sight.
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class Character;

namespace engine {
class GameObject;
}

namespace Quillo::Content {

class MountRider : public engine::Component {
public:
    engine::Ref<::Character> character;
    // The body's parent, moved onto the mount's seat.
    engine::Ref<engine::GameObject> seat;
    // How far above the seat the next animal of the tower stands: the seated rider's height.
    float riderHeight = 1.35f;

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> m_mount;
    engine::Ref<engine::GameObject> m_seatPoint;
    // The mount's back point, raised over the rider, and where it was.
    engine::Ref<engine::GameObject> m_raisedUp;
    glm::vec3 m_raisedUpFrom{0.0f};
};

}  // namespace Quillo::Content
