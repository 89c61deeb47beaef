#pragma once
// Two doors that take turns closing the road: the left one starts sunk below the road; then the
// right one sinks while the left one rises a little later, and the whole swap plays back and forth.
// A door's panel stands 2 units tall per unit of its local y scale, from its origin upward.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class AlternateDoorsMovement : public engine::Component, public TrapMover {
public:
    engine::Ref<engine::GameObject> m_leftDoor;
    engine::Ref<engine::GameObject> m_rightDoor;
    float m_speed = 1.0f;  // seconds a door takes to sink or rise (template)
    float m_pause = 0.5f;  // the left door starts rising 2 × m_pause after the right one sinks (template)

    // Local height of a door sunk out of sight.
    static float SunkHeight(const engine::GameObject& door);
    // Both doors down and up again, the left one waiting its pauses.
    float motionPeriod() const override { return 2.0f * std::max(m_speed, 2.0f * m_pause + m_speed); }
    float startDelay() const override { return m_startDelay; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence m_sequence;
    float m_startDelay = 0.0f;
};

}  // namespace Quillo
