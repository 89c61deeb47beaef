#pragma once
// A spring that pushes out to its target and back on its own timer, from its creation on. A delayed
// spring starts one push later, so that two of them take turns.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class SpringTrapMovement : public engine::Component, public TrapMover {
public:
    engine::Ref<engine::GameObject> m_spring;
    engine::Ref<engine::GameObject> m_target;  // where the spring pushes to (same parent as the spring)
    float m_speed = 1.0f;                      // seconds one push takes (template)
    float m_pause = 1.0f;                      // rest at each end, split in halves (template)
    bool m_delayed = false;                    // template

    // Out and back, each with its rest; a delayed spring waits one push.
    float motionPeriod() const override { return 2.0f * (m_speed + m_pause); }
    float startDelay() const override { return m_delayed ? m_pause + m_speed : 0.0f; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    engine::Sequence m_sequence;
};

}  // namespace Quillo
