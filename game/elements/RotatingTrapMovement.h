#pragma once
// Spins a trap's body about its local y axis, one full turn per m_rotationDuration, from a random
// starting angle so that neighbouring traps do not turn in step.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

class RotatingTrapMovement : public engine::Component, public Quillo::TrapMover {
public:
    float m_rotationDuration = 6.0f;  // one turn
    engine::Ref<engine::GameObject> m_body;
    engine::Sequence m_sequence;
    float m_yRotation = 0.0f;  // the starting angle, degrees

    float motionPeriod() const override { return m_rotationDuration; }
    bool onlySpins() const override { return true; }

    void Start() override;
    void OnDestroy() override;

private:
    float m_angle = 0.0f;
};
