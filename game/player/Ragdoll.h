#pragma once
// Switches a model between animated (kinematic bodies) and limp. Only its creation step is used by
// the game; the switches are for authored events.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Quillo {

class AnimalAnimator;

class Ragdoll : public engine::Component {
public:
    bool m_enabledByDefault = true;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollRbs;
    std::vector<engine::Ref<engine::Collider>> m_ragdollCols;

    bool enabledState() const { return m_enabled; }
    // Colliders take the opposite of the argument, bodies' kinematic flag the argument itself.
    void SetRagdollState(bool enableRagdoll);
    void RagdollAnimatorSwitch(AnimalAnimator* animator, bool enableRagdoll);

    void Awake() override;

private:
    bool m_enabled = true;
};

}  // namespace Quillo
