#pragma once
// The primitive runner model's procedural run cycle: legs and arms swing in opposition with a
// cadence that follows the runner's speed, the body bobs twice per cycle, limbs tuck while airborne
// and the model breathes while idle. Purely visual: it reads the controller and never writes it.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Quillo {
class PlayerController;
}

namespace Quillo::Content {

class RunBob : public engine::Component {
public:
    engine::Ref<engine::GameObject> bodyPivot;
    engine::Ref<engine::GameObject> leftArm, rightArm, leftLeg, rightLeg;
    float maxCyclesPerSecond = 2.4f;
    float speedPerCycle = 9.0f;  // units/s of running speed per stride cycle per second
    float legSwing = 42.0f;       // degrees
    float armSwing = 36.0f;
    float bobHeight = 0.07f;

    float phase() const { return m_phase; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<PlayerController> m_controller;
    float m_phase = 0.0f;
    float m_bodyRestY = 0.0f;
};

}  // namespace Quillo::Content
