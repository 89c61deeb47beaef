#pragma once
// Rolls a ball in place: its own object turns about its local y axis, m_speed turns per second,
// after a random wait so that neighbouring balls do not roll in step.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/elements/TrapMover.h"

namespace Quillo {

class BallMovement : public engine::Component, public TrapMover {
public:
    float m_speed = 0.5f;  // turns per second

    // Degrees turned since the start.
    float angle() const { return m_angle; }
    float motionPeriod() const override { return m_speed > 0.0f ? 1.0f / m_speed : 0.0f; }
    bool onlySpins() const override { return true; }
    float startDelay() const override { return m_startDelay; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween m_roll;
    float m_angle = 0.0f;
    float m_startDelay = 0.0f;
};

}  // namespace Quillo
