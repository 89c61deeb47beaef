#pragma once
// Two doors that take turns closing the road: the left one starts sunk below the road; then the
// right one sinks while the left one rises a little later, and the whole swap plays back and forth.
// A door's panel stands 2 units tall per unit of its local y scale, from its origin upward.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class AlternateDoorsMovement : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_leftDoor;
    engine::Ref<engine::GameObject> m_rightDoor;
    float m_speed = 1.0f;  // seconds a door takes to sink or rise (template)
    float m_pause = 0.5f;  // the left door starts rising 2 × m_pause after the right one sinks (template)

    // Local height of a door sunk out of sight.
    static float SunkHeight(const engine::GameObject& door);
    float startDelay() const { return m_startDelay; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence m_sequence;
    float m_startDelay = 0.0f;
};

}  // namespace Quillo
