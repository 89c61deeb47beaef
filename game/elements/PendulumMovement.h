#pragma once
// Swings a pendulum about its local z axis between two angles: it starts at one end picked by a
// coin flip, waits a random moment, then swings to the other end and back, forever.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

class PendulumMovement : public engine::Component, public Quillo::TrapMover {
public:
    float m_minRotation = -45.0f;  // degrees about z; the bob swings to the left
    float m_maxRotation = 45.0f;
    float m_rotationDuration = 5.0f;  // there and back
    engine::Ref<engine::GameObject> m_body;
    engine::Sequence m_sequence;

    float motionPeriod() const override { return m_rotationDuration; }
    bool startedLeft() const override { return m_startedLeft; }
    float startDelay() const override { return m_startDelay; }
    bool swingsBack() const override { return true; }

    void Start() override;
    void OnDestroy() override;

private:
    bool m_startedLeft = false;
    float m_startDelay = 0.0f;
};
