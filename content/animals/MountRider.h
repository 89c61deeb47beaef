#pragma once
// Sits the character's body on its mount: the seat follows the current mount's "Model/Seat" point,
// so the rider changes height when the mount is replaced and bobs with its stride.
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

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> m_mount;
    engine::Ref<engine::GameObject> m_seatPoint;
};

}  // namespace Quillo::Content
