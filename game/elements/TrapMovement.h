#pragma once
// Slides a trap's body from side to side: it starts at one limit picked by a coin flip, waits a
// random moment so that neighbouring traps fall out of step, then eases to the other limit and back,
// forever. The limits are offsets from the body's rest position.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

class TrapMovement : public engine::Component, public Quillo::TrapMover {
public:
    float m_minXPosition = -2.0f;
    float m_maxXPosition = 2.0f;
    float m_duration = 8.0f;  // one full swing there and back
    engine::Ref<engine::GameObject> m_body;
    engine::Ref<engine::GameObject> m_visual;  // not used by the motion
    float zRotation = 0.0f;                    // not used by the motion
    engine::Sequence m_sequence;

    float motionPeriod() const override { return m_duration; }
    bool startedLeft() const override { return m_startedLeft; }
    float startDelay() const override { return m_startDelay; }

    void Start() override;
    void OnDestroy() override;

private:
    bool m_startedLeft = false;
    float m_startDelay = 0.0f;
};
